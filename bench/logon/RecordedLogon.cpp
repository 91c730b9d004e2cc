/*
 * Produces test data by running the Python log-on server as a child process that writes a
 * recording to a temporary file, then splitting that file into packets. The file is read only
 * after the child has exited with status 0, and it is removed whether or not that succeeded.
 */
#include "bench/logon/RecordedLogon.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::vector<tagRecordedPacket> RecordLogon(int servers) {
    char path[] = "/tmp/zb_logon_record_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return {};
    }
    close(fd);
    const std::string script = std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py";
    const std::string count = std::to_string(servers);
    std::vector<std::string> args{ZB_PYTHON, script, "--record", path, "--servers", count, "--no-extras"};
    // These pointers refer to the strings in args, so args must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    std::vector<tagRecordedPacket> packets;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t at = 0;
        while (at + 5 <= bytes.size()) {
            // A record is three command bytes, a little-endian size and the payload: size bytes 05
            // 01 give 0x0105, 261 bytes.
            const std::size_t size = bytes[at + 3] | (bytes[at + 4] << 8);
            if (at + 5 + size > bytes.size()) {
                break;
            }
            tagRecordedPacket packet;
            packet.dwCommand = bytes[at] | (bytes[at + 1] << 8) | (DWORD(bytes[at + 2]) << 16);
            packet.Payload.assign(bytes.begin() + at + 5, bytes.begin() + at + 5 + size);
            packets.push_back(std::move(packet));
            at += 5 + size;
        }
    }
    std::remove(path);
    return packets;
}

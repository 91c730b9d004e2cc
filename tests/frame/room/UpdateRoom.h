#pragma once
// What the update roads share: the test room starting a program folder's frame on the sample game
// with the local user ("me", index 3) seated, the install's trust key, and whether a running frame
// has mapped a file as it is now.

#include "tests/platform/ipc/IpcHex.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test::update {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The service's public key where the install puts it: the program folder's Trust folder, named by
// its Trust.ini. A Trust of the build linked into the folder is replaced, never written into.
inline void InstallTrustKey(const std::filesystem::path& program, const std::filesystem::path& publicKey) {
    const std::filesystem::path trust = program / "Trust";
    if (std::filesystem::is_symlink(trust)) {
        std::filesystem::remove(trust);
    }
    std::filesystem::create_directories(trust);
    std::filesystem::copy_file(publicKey, trust / "service.pem");
    std::ofstream(trust / "Trust.ini") << "[Frame]\nTrustKey=service.pem\n";
}

// Whether process `pid` has `file` mapped with the inode the file has now.
inline bool MapsFile(int pid, const std::filesystem::path& file) {
    struct stat now {};
    if (::stat(file.c_str(), &now) != 0) {
        return false;
    }
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(file.string()) != std::string::npos) {
            std::istringstream fields(line);
            std::string range, mode, offset, device;
            unsigned long inode = 0;
            fields >> range >> mode >> offset >> device >> inode;
            if (inode == now.st_ino) {
                return true;
            }
        }
    }
    return false;
}

class UpdateRoom {
public:
    // The room with `frame` on the sample game, the local user seated.
    void Enter(const std::filesystem::path& frame, const std::vector<std::string>& environment) {
        m_Room.emplace();
        ASSERT_TRUE(m_Room->Start({std::string(ZB_BIN_DIR) + "/frame_test_room", frame.string(), "Tictac"},
                                  test::ChildProcess::Output::Piped, &environment));
        std::string line;
        ASSERT_TRUE(m_Room->WaitLine("started ", &line, 20000));
        m_FramePid = std::stoi(line.substr(8));
        ASSERT_TRUE(m_Room->WaitLine("keys ", &line, 30000));
        ASSERT_NE(line, "keys -");
        std::string self(95, '\0');
        self[0] = 3;
        self.replace(2, 2, "me");
        Send(1, self.substr(0, 34));
        ASSERT_TRUE(m_Room->WaitLine("data 86", nullptr, 10000));
        Send(2, self);
    }
    // The room closes its side; the frame ends.
    void Leave() {
        m_Room->WriteLine("close");
        EXPECT_TRUE(m_Room->WaitLine("exited ", nullptr, 15000));
        m_Room.reset();
    }
    // The frame ends by itself.
    void WaitEnd(int limitMs) {
        EXPECT_TRUE(m_Room->WaitLine("exited ", nullptr, limitMs)) << "the frame did not end";
        m_Room.reset();
    }
    void Send(int command, const std::string& payload) {
        m_Room->WriteLine(
            "send " + std::to_string(command) + " " +
            test::ipc::Hex(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()));
        std::string line;
        ASSERT_TRUE(m_Room->WaitLine("sent ", &line, 10000));
        ASSERT_EQ(line, "sent 0");
    }
    // A game message of the frame's own range, from `chair` (255: the server).
    void SendSub(int chair, int sub, const std::string& data = {}) {
        Send(17, std::string{static_cast<char>(chair), static_cast<char>(sub)} + data);
    }
    bool WaitLine(const std::string& prefix, std::string* line, int limitMs) {
        return m_Room->WaitLine(prefix, line, limitMs);
    }
    int FramePid() const { return m_FramePid; }
    // Ends the room and, with it, a frame still running.
    void Stop() { m_Room.reset(); }

private:
    std::optional<test::ChildProcess> m_Room;
    int m_FramePid = 0;
};

} // namespace test::update

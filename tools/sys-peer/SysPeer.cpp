// The peer process of the platform's cross-process tests. Each command does one side of a test and
// reports through its exit code (0 = every step went as expected, otherwise the failed step's
// number), or through the shared objects it is given. Every wait is bounded.
//
//   sys_peer argv FILE ARG...       writes the arguments after FILE to FILE, one a line as
//                                   "<length>:<bytes>", then exits 0
//   sys_peer exit CODE              exits with CODE
//   sys_peer fds FILE               writes the numbers of its open descriptors above 2 to FILE,
//                                   one a line, then exits 0
//   sys_peer sleep                  sleeps until killed (at most a minute)
//   sys_peer channel PREFIX         the peer side of the shared mapping, events and mutex test
//   sys_peer hold MUTEX READY       takes the mutex, sets the event READY and sleeps until killed
//   sys_peer keep-event NAME READY  creates the event NAME, sets READY and sleeps until killed

#include "platform/sys/FileMapping.h"
#include "platform/sys/Synch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr DWORD kWait = 10000;

// The layout of the test's shared record: a value the two sides pass to and fro, and the results
// of the peer's steps.
struct Shared {
    LONG value;
    LONG mutexBusySeen;
    LONG mutexTaken;
};

int Argv(int argc, char** argv) {
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        std::fprintf(out, "%zu:%s\n", std::strlen(argv[i]), argv[i]);
    }
    return std::fclose(out) == 0 ? 0 : 2;
}

// Listed before the output file is opened, so that only what the process was started with counts.
int Descriptors(const char* file) {
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) {
        return 1;
    }
    std::vector<int> open;
    while (const dirent* entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd > 2 && fd != ::dirfd(folder)) {
            open.push_back(fd);
        }
    }
    ::closedir(folder);
    std::FILE* out = std::fopen(file, "wb");
    if (out == nullptr) {
        return 2;
    }
    for (int fd : open) {
        std::fprintf(out, "%d\n", fd);
    }
    return std::fclose(out) == 0 ? 0 : 3;
}

[[noreturn]] void SleepUntilKilled() {
    for (;;) {
        ::pause();
    }
}

int Channel(const std::string& prefix) {
    HANDLE mapping =
        CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, (prefix + "_map").c_str());
    if (mapping == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) {
        return 1;
    }
    auto* shared = static_cast<Shared*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    HANDLE request = OpenEvent(EVENT_ALL_ACCESS, FALSE, (prefix + "_request").c_str());
    HANDLE answer = OpenEvent(EVENT_ALL_ACCESS, FALSE, (prefix + "_answer").c_str());
    HANDLE mutex = OpenMutex(MUTEX_ALL_ACCESS, FALSE, (prefix + "_mutex").c_str());
    if (shared == nullptr || request == nullptr || answer == nullptr || mutex == nullptr) {
        return 2;
    }
    // Step 1: the parent's value arrives with the request, and goes back raised by one.
    if (WaitForSingleObject(request, kWait) != WAIT_OBJECT_0) {
        return 3;
    }
    shared->value += 1;
    SetEvent(answer);
    // Step 2: the parent holds the mutex: a short wait for it times out; the parent then releases
    // it, and the long wait takes it.
    if (WaitForSingleObject(request, kWait) != WAIT_OBJECT_0) {
        return 4;
    }
    shared->mutexBusySeen = WaitForSingleObject(mutex, 50) == WAIT_TIMEOUT;
    SetEvent(answer);
    if (WaitForSingleObject(mutex, kWait) != WAIT_OBJECT_0) {
        return 5;
    }
    shared->mutexTaken = 1;
    ReleaseMutex(mutex);
    SetEvent(answer);
    UnmapViewOfFile(shared);
    for (HANDLE h : {mapping, request, answer, mutex}) {
        CloseHandle(h);
    }
    return 0;
}

int Hold(const char* mutexName, const char* readyName) {
    HANDLE mutex = OpenMutex(MUTEX_ALL_ACCESS, FALSE, mutexName);
    HANDLE ready = OpenEvent(EVENT_ALL_ACCESS, FALSE, readyName);
    if (mutex == nullptr || ready == nullptr) {
        return 1;
    }
    if (WaitForSingleObject(mutex, kWait) != WAIT_OBJECT_0) {
        return 2;
    }
    SetEvent(ready);
    SleepUntilKilled();
}

int KeepEvent(const char* name, const char* readyName) {
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, name);
    HANDLE ready = OpenEvent(EVENT_ALL_ACCESS, FALSE, readyName);
    if (event == nullptr || ready == nullptr) {
        return 1;
    }
    SetEvent(ready);
    SleepUntilKilled();
}

} // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "argv" && argc >= 3) {
        return Argv(argc, argv);
    }
    if (command == "exit" && argc == 3) {
        return std::atoi(argv[2]);
    }
    if (command == "fds" && argc == 3) {
        return Descriptors(argv[2]);
    }
    if (command == "sleep") {
        ::sleep(60);
        return 0;
    }
    if (command == "channel" && argc == 3) {
        return Channel(argv[2]);
    }
    if (command == "hold" && argc == 4) {
        return Hold(argv[2], argv[3]);
    }
    if (command == "keep-event" && argc == 4) {
        return KeepEvent(argv[2], argv[3]);
    }
    std::fprintf(stderr, "sys_peer: unknown command\n");
    return 100;
}

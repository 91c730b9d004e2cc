#pragma once
// What a frame target sets up once for its run: a network of its own (a user and a network
// namespace with only a loopback device, so that no address an input names leaves this machine)
// and a program folder of its own holding copies of the build's components (so that nothing an
// input orders reaches the build's own files, and the folder's look-ups stay short). The copies
// stay mapped for the run: libFuzzer keeps writing the coverage counters of each module it has
// seen, and a core frees the components it loaded when it ends.

#include "platform/sys/Folders.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace test::frame_fuzz {

inline bool PrivateNetwork() {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return up;
}

// The run's folder (removed when the run ends), whose "program" folder the programs' code sees as
// its program folder.
inline std::filesystem::path PrivateProgramFolder(const char* target) {
    static std::filesystem::path root;
    namespace fs = std::filesystem;
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    root = fs::temp_directory_path() / (std::string("zb-") + target + "-" + std::to_string(::getpid()));
    fs::create_directories(root / "program");
    std::atexit([] { fs::remove_all(root); });
    for (const auto& entry : fs::directory_iterator(bin)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".so" && name.rfind("lib", 0) != 0) {
            fs::copy_file(entry.path(), root / "program" / name);
            ::dlopen((root / "program" / name).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        }
    }
    platform::SetProgramFolderForTest((root / "program").string());
    return root;
}

} // namespace test::frame_fuzz

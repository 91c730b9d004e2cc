#pragma once
// A browser launcher for the tests: a small program that writes each argument it is given as a line
// of a file, installed as the desktop's launcher (PLATFORM_BROWSER_LAUNCHER) while the object lives.
// What a program opened, and as how many arguments, can then be read back.

#include "tests/support/TempFolders.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test {

class RecordingLauncher {
public:
    explicit RecordingLauncher(const TempFolders& folders)
        : m_script(folders.Linux("launcher.sh")), m_log(folders.Linux("opened.txt")) {
        // One line per argument, and a line "--" after each start, so that an address split into
        // two arguments shows as two lines before its "--". Starts are detached and may run at
        // once: each writes its lines under a lock on the file, so that they never interleave.
        std::ofstream(m_script)
            << "#!/bin/sh\n{\nflock 9\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >&9; done\n"
            << "echo -- >&9\n} 9>> '" << m_log << "'\n";
        ::chmod(m_script.c_str(), 0700);
        ::setenv("PLATFORM_BROWSER_LAUNCHER", m_script.c_str(), 1);
    }
    ~RecordingLauncher() { ::unsetenv("PLATFORM_BROWSER_LAUNCHER"); }
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    // The arguments of each start, once `starts` of them are logged (waiting at most 5 seconds).
    std::vector<std::vector<std::string>> Starts(std::size_t starts) const {
        std::vector<std::vector<std::string>> all;
        for (int i = 0; i < 500; ++i) {
            all = Read();
            if (all.size() >= starts) {
                break;
            }
            ::usleep(10000);
        }
        return all;
    }

private:
    std::vector<std::vector<std::string>> Read() const {
        std::vector<std::vector<std::string>> all(1);
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) {
            if (line == "--") {
                all.emplace_back();
            } else {
                all.back().push_back(line);
            }
        }
        all.pop_back();
        return all;
    }

    std::string m_script;
    std::string m_log;
};

} // namespace test

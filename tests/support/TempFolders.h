#pragma once
// A fixture's temporary folders: a fresh folder per test, with the program folder and
// XDG_CONFIG_HOME pointed into it, removed with everything in it afterwards. The environment
// variables a test may change and the current folder are restored.

#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace test {

class TempFolders {
public:
    TempFolders() {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME", "TMPDIR"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        m_savedCwd = std::filesystem::current_path().string();
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("zb-" + std::to_string(::getpid()) + "-XXXXXX"))
                .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary folder";
        }
        m_root = pattern;
        std::filesystem::create_directories(m_root + "/program");
        std::filesystem::create_directories(m_root + "/config");
        ::setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        platform::SetProgramFolderForTest(m_root + "/program");
    }
    ~TempFolders() {
        platform::SetProgramFolderForTest("");
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        std::error_code ignored;
        std::filesystem::current_path(m_savedCwd, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    // The Linux path of the fixture's root folder, and a path below it.
    const std::string& Root() const { return m_root; }
    std::string Linux(const std::string& relative) const { return m_root + "/" + relative; }
    // The same path in the Windows form the system's code writes.
    std::string Windows(const std::string& relative) const {
        return platform::ToWindowsPath(Linux(relative));
    }

    // Writes a file below the root with exactly these bytes.
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Linux(relative)).parent_path());
        std::ofstream(Linux(relative), std::ios::binary) << bytes;
    }
    // The bytes of a file below the root; empty when it is missing.
    std::string Read(const std::string& relative) const {
        std::ifstream in(Linux(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    std::string m_savedCwd;
};

} // namespace test

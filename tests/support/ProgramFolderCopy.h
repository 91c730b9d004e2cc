#pragma once
// A program folder of a test's own, so that no test writes into the build's: every file and
// folder of the build's program folder linked, the folders the test writes into copied, and the
// programs it starts hard-linked (a program takes the folder it was started from as its program
// folder, and a symbolic link would lead back to the build's). Removed with everything in it.

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace test {

class ProgramFolderCopy {
public:
    // `copied`: folders (or files) of the build's program folder copied whole; `programs`: files
    // hard-linked (copied where a link cannot be made).
    explicit ProgramFolderCopy(const std::set<std::string>& copied = {},
                               const std::set<std::string>& programs = {}) {
        namespace fs = std::filesystem;
        std::string pattern =
            (fs::temp_directory_path() / ("zb-program-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_Folder = pattern;
        }
        for (const auto& entry : fs::directory_iterator(ZB_BIN_DIR)) {
            const std::string name = entry.path().filename().string();
            const fs::path target = m_Folder / name;
            std::error_code failed;
            if (copied.count(name) != 0) {
                fs::copy(entry.path(), target, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
            } else if (programs.count(name) != 0) {
                fs::create_hard_link(entry.path(), target, failed);
                if (failed) {
                    fs::copy_file(entry.path(), target);
                }
            } else {
                fs::create_symlink(entry.path(), target);
            }
        }
    }
    ~ProgramFolderCopy() {
        std::error_code ignored;
        // A frame core started in it made its game folder the current one: leave it first.
        if (!m_Before.empty()) {
            std::filesystem::current_path(m_Before, ignored);
        }
        std::filesystem::remove_all(m_Folder, ignored);
    }
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;

    // The folder (a Linux path), and a path in it.
    const std::filesystem::path& Folder() const { return m_Folder; }
    std::filesystem::path operator/(const std::string& relative) const { return m_Folder / relative; }

private:
    std::filesystem::path m_Folder;
    std::filesystem::path m_Before = [] {
        std::error_code ignored;
        return std::filesystem::current_path(ignored);
    }();
};

} // namespace test

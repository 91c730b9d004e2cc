#pragma once
// What the instant-messaging module's stand-in was told, as it notes it for a test: in a file of the
// test's own that the environment names (YIXMODULE_NOTES, inherited by the lobbies the test starts),
// never in the player's folder. The file starts empty; the name is dropped when the notes go.

#include "platform/sys/Path.h"
#include "platform/sys/Profile.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace test {

class YixModuleNotes {
public:
    explicit YixModuleNotes(std::string path) : m_strPath(std::move(path)) {
        std::ofstream(m_strPath) << "";
        ::setenv("YIXMODULE_NOTES", m_strPath.c_str(), 1);
    }
    ~YixModuleNotes() { ::unsetenv("YIXMODULE_NOTES"); }
    YixModuleNotes(const YixModuleNotes&) = delete;
    YixModuleNotes& operator=(const YixModuleNotes&) = delete;

    std::string Seen(const char* key) const {
        char value[256]{};
        GetPrivateProfileString("Seen", key, "", value, sizeof(value),
                                platform::ToWindowsPath(m_strPath).c_str());
        return value;
    }
    void Clear() const { std::ofstream(m_strPath) << ""; }

private:
    std::string m_strPath;
};

} // namespace test

#pragma once
// A room's surroundings for the model and protocol tests: fresh program and data folders in the
// settings object, the logged-on user 20001, a recording marked-players store and the room context.

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/RoomContext.h"
#include "lobby/services/ConnectionManage.h"
#include "platform/base/Gbk.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace test::room {

// The marked-players store: what the room told it, and what it answers.
class CRecordingStore : public IConnectionManage {
public:
    struct Entry {
        BYTE relation = 0;
        std::string note;
    };
    BYTE GetConnection(DWORD userID, LPCSTR, LPCSTR* note) override {
        const auto found = m_Entries.find(userID);
        if (found == m_Entries.end()) {
            return 0;
        }
        if (note != nullptr && !found->second.note.empty()) {
            *note = found->second.note.c_str();
        }
        return found->second.relation;
    }
    BOOL SetConnection(DWORD userID, LPCSTR userName, BYTE relation, LPCSTR note) override {
        m_Calls.push_back(std::string(userName) + "=" + std::to_string(relation));
        m_Entries[userID] = Entry{relation, note != nullptr ? note : ""};
        return TRUE;
    }
    BOOL RemoveConnection(DWORD userID) override {
        m_Entries.erase(userID);
        return TRUE;
    }
    std::map<DWORD, Entry> m_Entries;
    std::vector<std::string> m_Calls;
};

class RoomFixture : public ::testing::Test {
protected:
    RoomFixture() {
        m_Folders.Write("data/.keep", "");
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_Folders.Windows("program") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("data") + "\\");
        m_SavedUser = g_GlobalSettings.m_LogonUser;
        g_GlobalSettings.m_LogonUser.dwUserID = kOwnID;
        m_Context.dwGameKind = 11;
        m_Context.pConnectionManage = &m_Store;
    }
    ~RoomFixture() override {
        g_GlobalSettings.m_szProgramFolder[0] = 0;
        g_GlobalSettings.m_szDataFolder[0] = 0;
        g_GlobalSettings.m_LogonUser = m_SavedUser;
    }

    static constexpr DWORD kOwnID = 20001;
    test::TempFolders m_Folders;
    tagLogonUserInfo m_SavedUser{};
    CRecordingStore m_Store;
    tagRoomContext m_Context;
};

} // namespace test::room

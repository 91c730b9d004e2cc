#pragma once
// A room window as its owner makes it, against the test room server on loopback: the owner's page
// area, a recording owner, and every message box answered and recorded.

#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Path.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/room/LoopbackServerItem.h"
#include "tests/lobby/room/RoomFixture.h"
#include "tests/lobby/room/TestGameTree.h"
#include "tests/lobby/room/TestRoomServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test::room {

// The owner of the open rooms as the room sees it: it records what the room asks of it.
class CRecordingRoomOwner : public IRoomOwner {
public:
    BOOL AddRoom(CRoomFormView* room) override {
        m_Added.push_back(room);
        return TRUE;
    }
    BOOL CloseRoom(CRoomFormView* room) override {
        m_Closed.push_back(room);
        return room->CloseRoom();
    }
    BOOL ActivateRoom(DWORD serverID) override {
        m_Activated.push_back(serverID);
        return TRUE;
    }
    BOOL NavigatePlaceWeb(LPCSTR url, int, int) override {
        m_Pages.push_back(url);
        return TRUE;
    }
    tagLogonProxy GetProxy() override { return m_Proxy; }
    void OnUpdateNotice(const tagUpdateNotice& notice) override { m_Updates.push_back(notice.strAddress); }
    void ReenterKind(DWORD gameKind) override { m_Reentered.push_back(gameKind); }

    std::vector<CRoomFormView*> m_Added;
    std::vector<CRoomFormView*> m_Closed;
    std::vector<DWORD> m_Activated;
    std::vector<std::string> m_Pages;
    tagLogonProxy m_Proxy;
    std::vector<std::string> m_Updates;
    std::vector<DWORD> m_Reentered;
};

class RoomWindowFixture : public RoomFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(CSocketLine::StartSockets());
        ASSERT_TRUE(
            m_Page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr));
        std::strcpy(g_GlobalSettings.m_LogonUser.szLogonKey, "secret");
        g_pRoomOwner = &m_Owner;
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            m_BoxFlags.push_back(box.flags);
            return m_nAnswer;
        });
    }
    void TearDown() override {
        m_pRoom.reset();
        m_pServerNode.reset();
        g_GlobalSettings.m_szSkinFolder[0] = 0;
        g_pRoomOwner = nullptr;
        platform::SetMessageBoxResponder({});
    }

    void Open(const std::vector<std::string>& args = {"--users", "20", "--tables", "10"}) {
        m_Server = std::make_unique<test::room::CTestRoomServer>(args);
        ASSERT_NE(m_Server->Port(), 0);
        m_pServerNode = std::make_unique<CTreeServer>(test::room::LoopbackServerItem(m_Server->Port()), 0, 0);
        m_pRoom = std::make_unique<CRoomFormView>(m_pServerNode.get(), "Tictac");
        m_pRoom->SetGameVersion(1, 2);
        m_pRoom->SetRequestedSeat(0xFFFF, 255);
        ASSERT_TRUE(m_pRoom->CreateRoom(&m_Page));
        m_pRoom->ShowWindow(SW_SHOW);
    }

    // The chat component from the program folder, so that the chat's lines and links are real.
    void UseChatComponent() {
        std::filesystem::create_directories(m_Folders.Linux("program"));
        std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/Korrin.so",
                                        m_Folders.Linux("program/Korrin.so"));
    }

    // The talk bar's channel choice offers an entry of that text.
    bool TargetListed(const std::string& name) {
        HWND combo = GetDlgItem(m_pRoom->GetTalkBar().GetSafeHwnd(), IDC_TALK_CHANNEL);
        const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64]{};
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            if (name == text) {
                return true;
            }
        }
        return false;
    }

    // The room loads its pictures from the default skin the build drew.
    static void UseDefaultSkin() {
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder,
                          platform::ToWindowsPath(ZB_BIN_DIR "/Skin/Default"));
    }

    int m_nAnswer = IDYES;
    CWnd m_Page; // the owner's page area
    CRecordingRoomOwner m_Owner;
    std::vector<std::string> m_Boxes;
    std::vector<UINT> m_BoxFlags; // the flags of each box of m_Boxes
    std::unique_ptr<test::room::CTestRoomServer> m_Server;
    std::unique_ptr<CTreeServer> m_pServerNode;
    std::unique_ptr<CRoomFormView> m_pRoom;
};

} // namespace test::room

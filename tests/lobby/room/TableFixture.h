#pragma once
// The table view's surroundings: one skin folder for the whole test program (the layouts of each
// chair count are read once per process) with a layout of 2 and 4 chairs, the logo resource
// component for the faces, room users, and a table view in a headless window that records what it
// reports to the room.

#include "components/Tamsel/LogoResource.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/options/GameRuleOption.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomSeatHost.h"
#include "lobby/room/TableFrameHandle.h"
#include "lobby/room/TableFrameView.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace test::tables {

// The 4-chair geometry of the default skin; the 2-chair tables have overlapping chairs and name a
// picture that is not there.
inline constexpr const char* kLayout =
    "[TABLE4]\r\n"
    "Point_Lock=92,110\r\nPoint_Begin=100,100\r\nRect_Index=70,92,130,108\r\n"
    "Point_Agree0=111,17\r\nRect_Name0=64,60,136,76\r\nRect_Chair0=83,25,117,59\r\n"
    "Point_Agree1=169,75\r\nRect_Name1=122,118,194,134\r\nRect_Chair1=141,83,175,117\r\n"
    "Point_Agree2=111,133\r\nRect_Name2=64,176,136,192\r\nRect_Chair2=83,141,117,175\r\n"
    "Point_Agree3=53,75\r\nRect_Name3=6,118,78,134\r\nRect_Chair3=25,83,59,117\r\nStyte_Name3=4\r\n"
    "[TABLE2]\r\n"
    "Rect_Chair0=10,10,60,60\r\nRect_Chair1=40,40,90,90\r\nImageTable=MISSING.bmp\r\n"
    "[COLOR_RES]\r\nTable_Color=RGB(255,255,255)\r\nTable_RoundBG_Color=RGB(24,70,110)\r\n";

class TableEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_Folder = std::filesystem::temp_directory_path() / ("zb-tables-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder / "GTable");
        std::ofstream(m_Folder / "GTable" / "GameTable.INI") << kLayout;
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder, m_Folder.string());
        ASSERT_TRUE(m_Logo.Create()) << m_Logo.GetErrorText();
    }
    void TearDown() override {
        m_Logo.Release();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

private:
    std::filesystem::path m_Folder;
    CLogoResourceHelper m_Logo;
};

// What the table view told the room.
struct CRecordingHandle : ITableFrameHandle {
    using Report = std::tuple<char, WORD, BYTE, BOOL>; // 'c' click, 'r' right click, 'd' double click
    void OnTableDblClick(WORD table, BOOL mirror) override {
        m_Reports.emplace_back('d', table, 255, mirror);
    }
    void OnChairClick(WORD table, BYTE chair, BOOL mirror) override {
        m_Reports.emplace_back('c', table, chair, mirror);
    }
    void OnChairRightClick(WORD table, BYTE chair, BOOL mirror) override {
        m_Reports.emplace_back('r', table, chair, mirror);
    }
    std::vector<Report> m_Reports;
};

// Users of a room, kept at stable addresses.
class UserPool {
public:
    CUserItem& Add(DWORD id, LPCSTR name, BYTE status = 3) {
        CUserItem& user = m_Users.emplace_back();
        user.m_dwUserID = id;
        platform::CopyGbk(user.m_szName, name);
        user.m_cbStatus = status;
        user.m_wFace = static_cast<WORD>(id % 20);
        return user;
    }

private:
    std::deque<CUserItem> m_Users;
};

// A table view of `tables` tables in a visible headless child of a top-level test window.
class TableViewFixture : public ::testing::Test {
protected:
    void MakeView(WORD tables, BYTE chairs, int width = 800, int height = 600) {
        m_Context.pTableFrameHandle = &m_Handle;
        m_Context.pTableFrameView = &m_View;
        m_Parent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width + 40, height + 60);
        ASSERT_TRUE(m_View.CreateTableFrame(CWnd::FromHandle(m_Parent), 10));
        // The client area is the size asked: the scroll bar comes on top.
        m_View.MoveWindow(0, 0, width + GetSystemMetrics(SM_CXVSCROLL), height);
        std::string error;
        ASSERT_TRUE(m_View.InitTableFrame(tables, chairs, &error)) << error;
    }
    ~TableViewFixture() override {
        if (m_View.GetSafeHwnd() != nullptr) {
            m_View.DestroyWindow();
        }
        if (m_Parent != nullptr) {
            DestroyWindow(m_Parent);
        }
    }
    // The client point at a chair's centre.
    POINT ChairPoint(WORD table, BYTE chair) {
        RECT rect{};
        m_View.GetTableView(table)->GetChairRect(chair, rect);
        const RECT cell = m_View.Grid().CellRect(table);
        return POINT{cell.left + (rect.left + rect.right) / 2, cell.top + (rect.top + rect.bottom) / 2};
    }
    void Mouse(UINT message, POINT point) {
        ::SendMessage(m_View.GetSafeHwnd(), message, 0, MAKELPARAM(point.x, point.y));
    }

    tagRoomContext m_Context;
    CRecordingHandle m_Handle;
    CTableFrameView m_View{&m_Context};
    HWND m_Parent = nullptr;
    UserPool m_Users;
};

// The room around the seat logic: what it was asked to show, send and open.
class FakeRoom : public IRoomSeatHost {
public:
    FakeRoom() {
        m_Info.wTableCount = 8;
        m_Info.cbChairCount = 4;
        m_Info.cbAllowLookOn = 1;
    }
    LONG GetRoomState() override { return m_lState; }
    CUserItem* GetOwnUser() override { return m_pOwn; }
    const CMD_GR_RoomInfo& GetRoomInfo() override { return m_Info; }
    WORD GetOwnNetDelay() override { return 33; }
    const tagRuleOptions& GetRuleOptions() override { return m_Rules; }
    LONG GetGameCount(const CUserItem& user) override { return user.m_lWin + user.m_lLose + user.m_lDraw; }
    int ShowMessage(LPCSTR text, UINT flags) override {
        m_Messages.emplace_back(text);
        m_Flags.push_back(flags);
        return m_nAnswer;
    }
    BOOL SendUserData(BYTE sub, const void* data, WORD size) override {
        m_Sent.push_back(
            {sub, std::vector<BYTE>(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size)});
        return TRUE;
    }
    void PostTablePassword() override { ++m_nPasswordPosts; }
    BOOL AskTablePassword(WORD table, LPCSTR, char (&password)[16]) override {
        m_AskedTables.push_back(table);
        std::strcpy(password, m_szTyped);
        return m_bPasswordOk;
    }
    BOOL IsRoomValid() override { return TRUE; }
    void ShowSeatWaitBox() override { ++m_nWaitBoxes; }
    void ShowFindTable() override { ++m_nFindTables; }
    void CloseMirrorWindows() override { ++m_nMirrorCloses; }
    void TrackMenu(HMENU menu) override {
        CMenu view;
        view.Attach(menu);
        m_MenuItems.clear();
        for (UINT i = 0; i < view.GetMenuItemCount(); ++i) {
            char text[80]{};
            view.GetMenuString(i, text, sizeof(text), MF_BYPOSITION);
            m_MenuItems.emplace_back(text);
        }
        view.Detach();
    }
    void OnUserListAction(CUserItem& user, int action) override {
        m_Actions.emplace_back(user.m_dwUserID, action);
    }

    struct Packet {
        BYTE sub;
        std::vector<BYTE> data;
    };
    LONG m_lState = 6;
    CUserItem* m_pOwn = nullptr;
    CMD_GR_RoomInfo m_Info{};
    tagRuleOptions m_Rules;
    int m_nAnswer = IDOK;
    std::vector<std::string> m_Messages;
    std::vector<UINT> m_Flags;
    std::vector<Packet> m_Sent;
    int m_nPasswordPosts = 0;
    std::vector<WORD> m_AskedTables;
    char m_szTyped[16] = "secret";
    BOOL m_bPasswordOk = TRUE;
    int m_nWaitBoxes = 0;
    int m_nFindTables = 0;
    int m_nMirrorCloses = 0;
    std::vector<std::string> m_MenuItems;
    std::vector<std::pair<DWORD, int>> m_Actions;
};

} // namespace test::tables

#pragma once
// The table view's surroundings: one skin folder for the whole test program (the layouts of each
// chair count are read once per process) with a layout of 2 and 4 chairs, the logo resource
// component for the faces, room users, and a table view in a headless window that records what it
// reports to the room.

#include "components/Tamsel/LogoResource.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/TableFrameHandle.h"
#include "lobby/room/TableFrameView.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Gbk.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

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
    void OnTableDblClick(WORD table, BOOL mirror) override { m_Reports.emplace_back('d', table, 255, mirror); }
    void OnChairClick(WORD table, BYTE chair, BOOL mirror) override { m_Reports.emplace_back('c', table, chair, mirror); }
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

} // namespace test::tables

// A room's table view full of users, with the seat logic behind it (README.md).

#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/options/GameRuleOption.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/DlgTablePass.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomSeatLogic.h"
#include "lobby/room/TableFrameView.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/display/Snapshot.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Shows a window of tables filled with made-up users and lets the real seat logic run against it
// without a server. The seat logic sends its requests to the room, which prints them, keeps the
// last one and posts itself a message; handling that message changes the users and chairs and
// tells the seat logic the result. Scrolls, boxes, menus and requests go to standard output as
// short lines, so another process can follow along. With a snapshot path the program writes one
// picture and ends; otherwise it prints where the chairs are and runs until the window is
// destroyed.
CWinApp theApp("桌子画廊");

namespace {

// Tells the room that a request is waiting in m_Answer; it carries no parameters of its own.
constexpr UINT WM_GALLERY_ANSWER = WM_USER + 100;

void Say(const std::string& line) {
    std::printf("%s\n", platform::GbkToUtf8(line).c_str());
    // Output to a pipe is usually buffered in blocks, so without the flush a waiting reader would
    // not see the line until much later.
    std::fflush(stdout);
}

// The table view, telling the test where it scrolled.
class CGalleryTables : public CTableFrameView {
public:
    using CTableFrameView::CTableFrameView;

protected:
    void OnVScroll(UINT code, UINT position, CWnd* bar) override {
        CTableFrameView::OnVScroll(code, position, bar);
        // Called after the base class has handled the scroll, so the line gives the resulting
        // position; it is printed even if the position did not change.
        Report();
    }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override {
        const BOOL done = CTableFrameView::OnMouseWheel(flags, delta, point);
        Report();
        return done;
    }

private:
    void Report() { Say(platform::FormatString("scroll %d", Grid().ScrollPos())); }
};

// The room: a window holding the table view, answering the seat requests itself.
class CGalleryRoom : public CWnd, public IRoomSeatHost {
public:
    // The context receives the addresses of two members, so the room must stay where it was built
    // for as long as the context is in use.
    CGalleryRoom() : m_Users(m_Context), m_Tables(&m_Context), m_Seats(*this, m_Tables) {
        m_Context.dwGameKind = 11;
        m_Context.pTableFrameView = &m_Tables;
        m_Context.pTableFrameHandle = &m_Seats;
    }

    // Goes from the outside in: the window, the table view as its child, the tables, then the
    // users. Returns FALSE as soon as a step fails, and only a failure of InitTableFrame prints
    // its reason.
    BOOL Build(WORD tables, BYTE chairs) {
        m_Info.wTableCount = tables;
        m_Info.cbChairCount = chairs;
        m_Info.cbAllowLookOn = 1;
        if (!CreateEx(0, AfxRegisterWndClass(0), "桌子 Tables", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                      1000, 700, nullptr, nullptr) ||
            !m_Tables.CreateTableFrame(this, 10)) {
            return FALSE;
        }
        std::string error;
        if (!m_Tables.InitTableFrame(tables, chairs, &error)) {
            Say("error " + error);
            return FALSE;
        }
        CRect client;
        GetClientRect(&client);
        // The parent got its first size before the view could follow it through OnSize, so the
        // view is fitted to the client area here.
        m_Tables.MoveWindow(0, 0, client.Width(), client.Height());
        Populate(tables, chairs);
        m_Tables.ShowUsers(TRUE);
        return TRUE;
    }

    // Prints the middle of each chair for at most the first eight tables. The chair's rectangle
    // counts from its table's cell, so the two are added: a cell at left 200 with a chair from 10
    // to 30 gives x = 220. The view sits at 0,0 of the room, so these are also client coordinates
    // of the room.
    void ReportChairs() {
        for (WORD t = 0; t < 8 && t < m_Info.wTableCount; ++t) {
            for (BYTE c = 0; c < m_Info.cbChairCount; ++c) {
                RECT chair{};
                m_Tables.GetTableView(t)->GetChairRect(c, chair);
                const RECT cell = m_Tables.Grid().CellRect(t);
                Say(platform::FormatString("chair %d %d %d %d", t, c,
                                           static_cast<int>(cell.left) + (chair.left + chair.right) / 2,
                                           static_cast<int>(cell.top + (chair.top + chair.bottom) / 2)));
            }
        }
    }

    // ---- IRoomSeatHost ----
    LONG GetRoomState() override { return 6; }
    // Null until Populate has added the own user as its last step.
    CUserItem* GetOwnUser() override { return m_pOwn; }
    const CMD_GR_RoomInfo& GetRoomInfo() override { return m_Info; }
    WORD GetOwnNetDelay() override { return 20; }
    const tagRuleOptions& GetRuleOptions() override { return m_Rules; }
    LONG GetGameCount(const CUserItem& user) override { return user.m_lWin + user.m_lLose + user.m_lDraw; }
    int ShowMessage(LPCSTR text, UINT flags) override {
        // Printed before the box opens, so a reader knows the text while the box still waits for
        // its answer.
        Say(std::string("box ") + text);
        return g_GlobalSettings.ShowMessageBox(m_hWnd, text, "桌子画廊：", flags);
    }
    // Reads the table from bytes 2 and 3 of the request and the chair from byte 4; a request under
    // 5 bytes is reported as table 65535, chair 255. A sit request goes on with the password's
    // length in byte 5 and its text from byte 6, and only "1234" counts as right.
    BOOL SendUserData(BYTE sub, const void* data, WORD size) override {
        WORD table = 0xFFFF;
        BYTE chair = 255;
        if (size >= 5) {
            std::memcpy(&table, static_cast<const BYTE*>(data) + 2, 2);
            chair = static_cast<const BYTE*>(data)[4];
        }
        Say(platform::FormatString("send %d %d %d", sub, table, chair));
        m_Answer = {sub, table, chair};
        if (size >= 6 && sub == GR_SUB_SIT_DOWN) {
            const BYTE length = static_cast<const BYTE*>(data)[5];
            m_bPasswordRight = length == 4 && std::memcmp(static_cast<const BYTE*>(data) + 6, "1234", 4) == 0;
        }
        // Posted, not called directly, so the seat logic finishes sending before the answer
        // changes the users and calls back into it.
        PostMessage(WM_GALLERY_ANSWER);
        return TRUE;
    }
    // Comes back through OnCommand, which starts the password step once the current call has
    // returned.
    void PostTablePassword() override { PostMessage(WM_COMMAND, IDM_TABLE_PASSWORD); }
    BOOL AskTablePassword(WORD table, LPCSTR carried, char (&password)[16]) override {
        return CDlgTablePass::Ask(this, table, carried, password);
    }
    BOOL IsRoomValid() override { return m_hWnd != nullptr; }
    void ShowSeatWaitBox() override {}
    void ShowFindTable() override {}
    void CloseMirrorWindows() override {}
    void TrackMenu(HMENU menu) override {
        char first[80]{};
        GetMenuString(menu, 0, first, sizeof(first), MF_BYPOSITION);
        Say(std::string("menu ") + first);
        POINT at{};
        GetCursorPos(&at);
        // The menu's owner is the room, so a chosen item arrives in OnCommand.
        TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    }
    void OnUserListAction(CUserItem& user, int action) override {
        Say(platform::FormatString("action %lu %d", static_cast<unsigned long>(user.m_dwUserID), action));
    }

protected:
    void OnSize(UINT type, int cx, int cy) override {
        CWnd::OnSize(type, cx, cy);
        // The window can be sized while it is being created, before the table view has a window of
        // its own.
        if (m_Tables.GetSafeHwnd() != nullptr) {
            m_Tables.MoveWindow(0, 0, cx, cy);
        }
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        switch (LOWORD(wParam)) {
        case IDM_TABLE_PASSWORD:
            m_Seats.OnTablePassword();
            return TRUE;
        case IDM_SIT_HERE:
            m_Seats.OnSitHere();
            return TRUE;
        case IDM_AUTO_SEAT:
            m_Seats.ResetProposalTries();
            m_Seats.AutoSeat(FALSE, TRUE);
            return TRUE;
        default:
            return CWnd::OnCommand(wParam, lParam);
        }
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_GALLERY_ANSWER) {
            Answer();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnDestroy() override {
        CWnd::OnDestroy();
        // Ends the message loop that main runs.
        PostQuitMessage(0);
    }

private:
    // The server: a refusal at table 3 and for a wrong password, a seat everywhere else.
    void Answer() {
        // A copy, so a new request sent from inside the callbacks below cannot change the values
        // in use here.
        const auto [sub, table, chair] = m_Answer;
        if (sub == GR_SUB_STAND_UP) {
            // The chair is emptied first, because the user's own table and chair numbers say which
            // one it is; 0xFFFF and 255 then mean no seat.
            m_Tables.SetChairUser(m_pOwn->m_wTableID, m_pOwn->m_cbChairID, nullptr);
            m_pOwn->m_wTableID = 0xFFFF;
            m_pOwn->m_cbChairID = 255;
            m_pOwn->m_cbStatus = US_FREE;
            m_Seats.OnOwnStatusChange();
            return;
        }
        // Table 3 refuses whatever the password, and the password counts only at a locked table,
        // such as table 2 from Populate.
        if (sub == GR_SUB_SIT_DOWN && (table == 3 || (m_Tables.IsTableLocked(table) && !m_bPasswordRight))) {
            m_Seats.OnSitResult(GR_OLD_USER_SIT_RESULT, table == 3 ? 0x4020C00 : 0x4020600);
            return;
        }
        if (sub == GR_SUB_SIT_DOWN) {
            // When changing seats, the old chair is emptied before its numbers are overwritten;
            // otherwise the user would stay on both.
            if (m_pOwn->m_wTableID != 0xFFFF) {
                m_Tables.SetChairUser(m_pOwn->m_wTableID, m_pOwn->m_cbChairID, nullptr);
            }
            m_pOwn->m_wTableID = table;
            m_pOwn->m_cbChairID = chair;
            m_pOwn->m_cbStatus = US_SIT;
            m_Tables.SetChairUser(table, chair, m_pOwn);
            m_Tables.SetFocusTable(table);
            // Told last, so the seat logic finds the user and the chair already in their new
            // state.
            m_Seats.OnOwnStatusChange();
            return;
        }
        // Reached by requests that neither sit down nor stand up; they leave users and chairs as
        // they were.
        m_Seats.OnSitResult(GR_OLD_USER_LOOKON_RESULT, 0x4080100);
    }

    // Users of the model on about two thirds of the chairs; some ready, some tables playing.
    void Populate(WORD tables, BYTE chairs) {
        static const char* const kNames[] = {"张三", "李四", "王五",       "赵六", "小明同学", "Alice",
                                             "Bob",  "棋圣", "快乐的玩家", "Zoe",  "老王",     "月亮"};
        DWORD id = 1000;
        unsigned seed = 12345;
        // A fixed seed gives the same room on every run with the same table and chair counts. Each
        // draw is 0 to 32767; the first is 21468, which divides by 3, so chair 0 of table 2 stays
        // empty. Adding or removing a draw changes everything after it.
        const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
        for (WORD t = 0; t < tables; ++t) {
            // Tables 5, 12, 19 and so on; their chairs are all filled, since the check below skips
            // the draw for them.
            const bool playing = t % 7 == 5;
            for (BYTE c = 0; c < chairs; ++c) {
                if (t < 2 || (!playing && next() % 3 == 0)) {
                    continue; // tables 0 and 1 stay empty
                }
                CUserItem user;
                user.m_dwUserID = ++id;
                user.m_wUserIndex = static_cast<WORD>(id);
                platform::CopyGbk(user.m_szName, kNames[id % std::size(kNames)]);
                user.m_wFace = static_cast<WORD>(next() % 24);
                user.m_wTableID = t;
                user.m_cbChairID = c;
                user.m_cbStatus = playing ? US_PLAYING : (next() % 2 ? US_READY : US_SIT);
                // The first user, 1001 = 11 * 91, is already one of these.
                if (id % 11 == 0) {
                    user.m_dwGlory = 3;
                    user.m_dwShowFace = 0;
                }
                // The chair gets the pointer that AddUser returns, because the local user ends
                // with this pass of the loop.
                CUserItem* stored = m_Users.AddUser(user);
                m_Tables.SetChairUser(t, c, stored);
            }
            m_Tables.SetTablePlaying(t, playing);
        }
        // The special tables go up to number 9, so at least ten are needed.
        if (tables > 9) {
            m_Tables.SetTableLocked(2, TRUE);
            m_Tables.GetTableView(8)->SetGoldTable(TRUE, "棋圣");
            CMD_GR_Match_Table match{};
            match.cbOperation = TABLE_RECORD_ADD;
            match.wTableID = 9;
            platform::CopyGbk(match.szCaption, "冠军赛");
            m_Tables.UpdateMatchTable(match);
        }
        CUserItem own;
        own.m_dwUserID = 1;
        platform::CopyGbk(own.m_szName, "我自己");
        own.m_wFace = 100;
        own.m_cbStatus = US_FREE;
        m_pOwn = m_Users.AddUser(own);
    }

    // Members are built in this order: the users and the view take the context, and the seat logic
    // takes the view, so each must come after what it uses.
    tagRoomContext m_Context;
    CGameUserManage m_Users;
    CGalleryTables m_Tables;
    CRoomSeatLogic m_Seats;
    CMD_GR_RoomInfo m_Info{};
    tagRuleOptions m_Rules; // a new room's rules
    CUserItem* m_pOwn = nullptr;
    std::tuple<BYTE, WORD, BYTE> m_Answer{};
    bool m_bPasswordRight = false;
};

} // namespace

int main(int argc, char** argv) {
    const char* snapshot = nullptr;
    int tables = 500;
    int chairs = 4;
    // An option counts only if a value follows it; a last argument on its own and unknown
    // arguments are passed over.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--snapshot") == 0) {
            snapshot = argv[++i];
        } else if (std::strcmp(argv[i], "--tables") == 0) {
            tables = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--chairs") == 0) {
            chairs = std::atoi(argv[++i]);
        }
    }
    platform::display::InstallPresenter();
    platform::CopyGbk(g_GlobalSettings.m_szSkinFolder,
                      platform::ToWindowsPath(platform::ProgramFolder() + "/Skin/Default"));
    // Declared before the room, so it is destroyed after it.
    CLogoResourceHelper logo;
    if (!logo.Create()) {
        std::fprintf(stderr, "table_gallery: no logo resources\n");
        return 1;
    }
    CGalleryRoom room;
    if (!room.Build(static_cast<WORD>(tables), static_cast<BYTE>(chairs))) {
        std::fprintf(stderr, "table_gallery: cannot make the tables\n");
        return 1;
    }
    MSG msg;
    // Handles what creating the windows left in the queue, without waiting for more, so that the
    // picture or the "ready" line comes after it.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
    }
    RedrawWindow(room.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (snapshot != nullptr) {
        const bool ok = platform::display::WriteWindowPng(room.m_hWnd, snapshot);
        room.DestroyWindow();
        return ok ? 0 : 1;
    }
    // The client area's corner on the screen; adding it to a point from a "chair" line gives that
    // point's screen position.
    POINT origin{0, 0};
    ClientToScreen(room.m_hWnd, &origin);
    Say(platform::FormatString("ready %u %ld %ld", HandleToDword(room.m_hWnd), static_cast<long>(origin.x),
                               static_cast<long>(origin.y)));
    room.ReportChairs();
    AfxGetApp()->m_pMainWnd = &room;
    AfxGetApp()->Run();
    // The application object is global and outlives the room, so it must not keep a pointer to it.
    AfxGetApp()->m_pMainWnd = nullptr;
    return 0;
}

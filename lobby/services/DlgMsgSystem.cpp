/*
 * Keeps a list of recent game partners in memory, shows it in a list control and stores it in the
 * user's INI file. The rows in memory are the master copy: they are read from the file once, on
 * first need, and the control is refilled from them after a change. The window is created once as
 * a popup, then lent to a host view as a child and taken back when the view lets go. The
 * right-click menu remembers the chosen user, and its commands work on that user afterwards.
 */
#include "lobby/services/DlgMsgSystem.h"

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/DlgAddFriend.h"
#include "platform/base/Format.h"
#include "platform/controls/ClipboardText.h"
#include "platform/controls/ListViewTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/NewMenu.h"
#include "platform/sys/Profile.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "RecentGameUser";
// A COLORREF holds blue, green and red from the high byte down, so this is red 0x23, green 0x70,
// blue 0xA2.
constexpr COLORREF kListBack = 0xA27023;

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_MSG_SYSTEM;
        // A child window once a view hosts it; until then it has no parent, which only a popup may.
        t.style = WS_POPUP;
        t.cx = 297;
        t.cy = 122;
        t.controls.push_back({IDC_MSG_SYSTEM_LIST, WC_LISTVIEW, "",
                              WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0,
                              297, 122});
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

// The window object is built on the first call and lasts until the program ends, so callers share
// one list and must not delete it.
CDlgMsgSystem& MsgSystem() {
    static CDlgMsgSystem window;
    return window;
}

CDlgMsgSystem::CDlgMsgSystem() : CDialog(IDD_MSG_SYSTEM, nullptr) {}

CDlgMsgSystem::~CDlgMsgSystem() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

// Returns 1 only when this call made the window; 0 means either that it already existed or that
// creation failed. The template has to be registered before Create looks it up by its id.
int CDlgMsgSystem::CreateOnce() {
    if (m_hWnd != nullptr) {
        return 0;
    }
    RegisterTemplate();
    return Create(IDD_MSG_SYSTEM, nullptr) ? 1 : 0;
}

BOOL CDlgMsgSystem::OnInitDialog() {
    CDialog::OnInitDialog();
    m_listUsers.SubclassDlgItem(IDC_MSG_SYSTEM_LIST, this);
    m_listUsers.InsertColumn(0, "用户名", LVCFMT_LEFT, 100);
    m_listUsers.InsertColumn(1, "游戏ID", LVCFMT_LEFT, 70);
    m_listUsers.InsertColumn(2, "游戏名称", LVCFMT_LEFT, 76);
    m_listUsers.InsertColumn(3, "房间名称", LVCFMT_LEFT, 100);
    m_listUsers.InsertColumn(4, "游戏时间", LVCFMT_LEFT, 130);
    m_listUsers.SetBkColor(kListBack);
    m_listUsers.SetTextBkColor(kListBack);
    m_listUsers.SetTextColor(g_LobbyOptions.m_crUserListText);
    m_ScrollSkin.SkinWindow(&m_listUsers, g_GlobalSettings.GetSkinPath("\\Common\\SCROLL_BAR.bmp"));
    EnsureLoaded();
    // Rows loaded before the window existed had no control to go into, and EnsureLoaded does
    // nothing the second time, so the list is filled here in any case.
    ShowRows();
    return TRUE;
}

int CDlgMsgSystem::AttachToView(CWnd* host, int layoutMode) {
    if (m_hWnd == nullptr || host == nullptr || host->GetSafeHwnd() == nullptr) {
        return 0;
    }
    // Windows expects the child style to be in place before a popup is given a parent, so these
    // two calls keep their order.
    ModifyStyle(WS_POPUP, WS_CHILD);
    SetParent(host);
    m_nLayoutMode = layoutMode;
    LayoutList();
    m_ScrollSkin.UpdateScrollBars();
    ShowWindow(SW_SHOW);
    return 1;
}

void CDlgMsgSystem::MoveToRect(const RECT& rect) {
    if (m_hWnd == nullptr) {
        return;
    }
    MoveWindow(&rect);
    LayoutList();
}

// Destroying a window destroys its children too, so the list is hidden and moved under the main
// window, where it outlives the view and can be attached again.
void CDlgMsgSystem::DetachFromView() {
    if (m_hWnd == nullptr) {
        return;
    }
    ShowWindow(SW_HIDE);
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
    SetParent(main != nullptr && main->GetSafeHwnd() != nullptr ? main : nullptr);
}

void CDlgMsgSystem::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayoutList();
}

BOOL CDlgMsgSystem::OnEraseBkgnd(CDC*) {
    m_ScrollSkin.UpdateScrollBars();
    // Returning TRUE tells Windows the background is done; the list covers the client area, so
    // erasing beneath it would only add flicker.
    return TRUE;
}

void CDlgMsgSystem::LayoutList() {
    if (m_listUsers.GetSafeHwnd() == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(&client);
    m_ScrollSkin.PlaceOf(m_listUsers).MoveWindow(&client);
    if (m_nLayoutMode == 2) {
        m_ScrollSkin.PlaceOf(m_listUsers).ShowWindow(SW_SHOW);
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDlgMsgSystem::EnsureLoaded() {
    if (!m_bLoaded) {
        LoadRecentUsers();
    }
}

int CDlgMsgSystem::AddRecentUser(const tagRecentGameUser& user, BOOL append) {
    // A game of a session whose partners tab was never opened: the stored rows come first, so that
    // the save after it keeps them.
    EnsureLoaded();
    // Removing the user's old row first moves a known partner instead of listing them twice. It
    // also comes before the size check, so adding a known user again to a full list pushes nobody
    // else out.
    std::erase_if(m_Rows, [&user](const tagRecentGameUser& row) { return row.dwUserID == user.dwUserID; });
    if (m_Rows.size() >= kMaxRows) {
        // The row at the end makes room; when new rows go in at the front, that is the one added
        // longest ago.
        m_Rows.pop_back();
    }
    tagRecentGameUser row = user;
    // The texts end inside their fields whatever the caller left in them.
    row.szName[sizeof(row.szName) - 1] = '\0';
    row.szKindName[sizeof(row.szKindName) - 1] = '\0';
    row.szRoomName[sizeof(row.szRoomName) - 1] = '\0';
    row.szTime[sizeof(row.szTime) - 1] = '\0';
    m_Rows.insert(append ? m_Rows.end() : m_Rows.begin(), row);
    // This changes memory and screen only; the file keeps the old rows until SaveRecentUsers runs.
    ShowRows();
    return 1;
}

void CDlgMsgSystem::DeleteRow(DWORD gameID) {
    EnsureLoaded();
    std::erase_if(m_Rows, [gameID](const tagRecentGameUser& row) { return row.dwUserID == gameID; });
    ShowRows();
}

// Items are inserted in the order of m_Rows, and the right-click code uses an item's index
// directly as a row index, so the control must not be sorted or filtered on its own. Without a
// window the call does nothing.
void CDlgMsgSystem::ShowRows() {
    if (m_listUsers.GetSafeHwnd() == nullptr) {
        return;
    }
    m_listUsers.SetRedraw(FALSE);
    m_listUsers.DeleteAllItems();
    int index = 0;
    for (const tagRecentGameUser& row : m_Rows) {
        const int item = m_listUsers.InsertItem(index++, row.szName);
        m_listUsers.SetItemText(item, 1,
                                platform::FormatString("%ld", static_cast<long>(row.dwUserID)).c_str());
        m_listUsers.SetItemText(item, 2, row.szKindName);
        m_listUsers.SetItemText(item, 3, row.szRoomName);
        m_listUsers.SetItemText(item, 4, row.szTime);
        m_listUsers.SetItemData(item, row.dwUserID);
    }
    m_listUsers.SetRedraw(TRUE);
    m_listUsers.Invalidate(FALSE);
}

int CDlgMsgSystem::SaveRecentUsers() {
    EnsureLoaded(); // the section is written anew: never from rows that were not read
    LPCSTR path = g_SettingsFiles.GetIniPath(INI_KIND_USER);
    // A null key deletes the whole section. Without that, going from five rows to three would
    // leave the old Item3 and Item4 in the file, and the next load would bring them back.
    WritePrivateProfileString(kSection, nullptr, nullptr, path);
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const tagRecentGameUser& row = m_Rows[i];
        WritePrivateProfileString(kSection, platform::FormatString("Item%d", static_cast<int>(i)).c_str(),
                                  recent_rows::FormatItem(row).c_str(), path);
        WritePrivateProfileString(kSection, platform::FormatString("ItemName%d", static_cast<int>(i)).c_str(),
                                  row.szName, path);
    }
    return 1;
}

void CDlgMsgSystem::LoadRecentUsers() {
    LPCSTR path = g_SettingsFiles.GetIniPath(INI_KIND_USER);
    m_Rows.clear();
    // Set before the reading and even when the section is empty, so a user without stored rows
    // does not cause a new read on each access.
    m_bLoaded = true;
    for (size_t i = 0; i < kMaxRows; ++i) {
        char item[256]{};
        char name[32]{};
        GetPrivateProfileString(kSection, platform::FormatString("Item%d", static_cast<int>(i)).c_str(), "",
                                item, sizeof(item), path);
        GetPrivateProfileString(kSection, platform::FormatString("ItemName%d", static_cast<int>(i)).c_str(),
                                "", name, sizeof(name), path);
        // A missing number is skipped rather than taken as the end, so rows after a gap are still
        // read.
        if (item[0] == 0) {
            continue;
        }
        if (const auto row = recent_rows::ParseItem(item, name)) {
            // The later entry wins: if Item0 and Item4 name the same user, the row from Item0 is
            // dropped and the one from Item4 goes to the end.
            std::erase_if(m_Rows,
                          [&row](const tagRecentGameUser& held) { return held.dwUserID == row->dwUserID; });
            m_Rows.push_back(*row);
        }
    }
    ShowRows();
}

void CDlgMsgSystem::OnListRightClick(NMHDR*, LRESULT*) {
    POINT at{};
    GetCursorPos(&at);
    // The cursor position is in screen coordinates, while the hit test wants those of the list. A
    // click beside the rows gives -1, which OnRowRightClick ignores.
    m_listUsers.ScreenToClient(&at);
    OnRowRightClick(m_listUsers.HitTest(CPoint(at.x, at.y)));
}

void CDlgMsgSystem::OnRowRightClick(int row) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) {
        return;
    }
    // The user's id and name are kept instead of the row index, because rows can be added or moved
    // before a menu command is handled.
    m_nSelectedGameID = static_cast<int>(m_Rows[static_cast<size_t>(row)].dwUserID);
    m_strSelectedName = m_Rows[static_cast<size_t>(row)].szName;
    CNewMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, IDM_RECENT_ADD_FRIEND, "加为好友");
    menu.AppendMenu(MF_STRING, IDM_RECENT_COPY_NAME, "复制用户名");
    menu.AppendMenu(MF_STRING, IDM_RECENT_DELETE, "删除该记录");
    menu.AppendMenu(MF_STRING, IDM_RECENT_DELETE_ALL, "删除所有记录");
    POINT at{};
    GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CDlgMsgSystem::OnAddFriend() {
    CDlgAddFriend request(this);
    request.SetFriend(static_cast<DWORD>(m_nSelectedGameID), m_strSelectedName.c_str());
    request.DoModal();
}

void CDlgMsgSystem::OnCopyName() {
    // The row is looked up again by id, so nothing is copied if it has gone since the menu opened.
    const auto row = std::find_if(m_Rows.begin(), m_Rows.end(), [this](const tagRecentGameUser& held) {
        return held.dwUserID == static_cast<DWORD>(m_nSelectedGameID);
    });
    if (row != m_Rows.end()) {
        platform::SetClipboardText(std::string(row->szName, strnlen(row->szName, sizeof(row->szName) - 1)));
    }
}

void CDlgMsgSystem::OnDeleteRow() {
    if (g_GlobalSettings.ShowSystemMessage("", "确实要删除此条记录吗", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        DeleteRow(static_cast<DWORD>(m_nSelectedGameID));
        SaveRecentUsers();
    }
}

void CDlgMsgSystem::OnDeleteAll() {
    if (g_GlobalSettings.ShowSystemMessage("", "确实要删除所有的记录吗", MB_YESNO | MB_ICONQUESTION) ==
        IDYES) {
        // The load has to come before the clearing. If the rows had never been read,
        // SaveRecentUsers would load them from the file into the emptied list and write them
        // straight back.
        EnsureLoaded();
        m_Rows.clear();
        ShowRows();
        SaveRecentUsers();
    }
}

BEGIN_MESSAGE_MAP(CDlgMsgSystem, CDialog)
ON_NOTIFY(NM_RCLICK, IDC_MSG_SYSTEM_LIST, &CDlgMsgSystem::OnListRightClick)
ON_COMMAND(IDM_RECENT_ADD_FRIEND, &CDlgMsgSystem::OnAddFriend)
ON_COMMAND(IDM_RECENT_COPY_NAME, &CDlgMsgSystem::OnCopyName)
ON_COMMAND(IDM_RECENT_DELETE, &CDlgMsgSystem::OnDeleteRow)
ON_COMMAND(IDM_RECENT_DELETE_ALL, &CDlgMsgSystem::OnDeleteAll)
END_MESSAGE_MAP()

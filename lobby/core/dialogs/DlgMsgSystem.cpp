/*
 * Keeps a list of recent players and shows it as lines in a read-only edit control. The rows live
 * in m_rows independently of the window, so they can be loaded, changed and saved without one.
 * CreateOnce makes the window, AttachToView turns it into a child of a view, and DetachFromView
 * hides it and moves it out again. Changes to the rows reach the screen through ShowRows, and
 * changes of size or mode reach the list through LayoutList.
 */
#include "lobby/core/dialogs/DlgMsgSystem.h"

#include "lobby/core/options/SettingsFiles.h"
#include "platform/base/Format.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Profile.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "RecentGameUser";

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgMsgSystem::kTemplateId;
        t.style = WS_POPUP;
        t.cx = 200;
        t.cy = 160;
        t.controls.push_back({CDlgMsgSystem::kListId, "Edit", "",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0, 0, 200,
                              160});
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgMsgSystem::CDlgMsgSystem() : CDialog(kTemplateId, nullptr) {}

CDlgMsgSystem::~CDlgMsgSystem() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

int CDlgMsgSystem::CreateOnce() {
    // The window is kept between views, so a repeated call leaves it as it is.
    if (m_hWnd != nullptr) {
        return 0;
    }
    RegisterTemplate();
    return Create(kTemplateId, nullptr) ? 1 : 0;
}

BOOL CDlgMsgSystem::OnInitDialog() {
    CDialog::OnInitDialog();
    // Rows added before the window existed appear now, since ShowRows does nothing without a
    // window.
    ShowRows();
    return TRUE;
}

int CDlgMsgSystem::AttachToView(CWnd* host, int layoutMode) {
    if (m_hWnd == nullptr || host == nullptr || host->GetSafeHwnd() == nullptr) {
        return 0;
    }
    // Windows expects the child style to be in place before SetParent gives a popup a new parent.
    ModifyStyle(WS_POPUP, WS_CHILD);
    SetParent(host);
    m_layoutMode = layoutMode;
    LayoutList();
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

void CDlgMsgSystem::DetachFromView() {
    if (m_hWnd == nullptr) {
        return;
    }
    ShowWindow(SW_HIDE);
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
    // Without a usable main window the parent is null, which for SetParent means the desktop.
    SetParent(main != nullptr && main->GetSafeHwnd() != nullptr ? main : nullptr);
}

void CDlgMsgSystem::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayoutList();
}

void CDlgMsgSystem::LayoutList() {
    // Sizing can happen before the control exists, and then there is nothing to lay out.
    CWnd* list = m_hWnd != nullptr ? GetDlgItem(kListId) : nullptr;
    if (list == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(&client);
    if (m_layoutMode != 2) {
        // The other modes leave room for the view's caption strip above the list.
        client.top = std::min<LONG>(client.bottom, 20);
    }
    list->MoveWindow(&client);
}

void CDlgMsgSystem::AddRecentUser(const tagRecentGameUser& user, int loading) {
    // Removing the user's old row before the insert keeps one row per user and moves a returning
    // player to the top.
    std::erase_if(m_rows, [&user](const tagRecentGameUser& row) { return row.dwUserID == user.dwUserID; });
    tagRecentGameUser row = user;
    // The texts are zero-ended within their fields whatever the caller left in them.
    row.szName[sizeof(row.szName) - 1] = '\0';
    row.szKindName[sizeof(row.szKindName) - 1] = '\0';
    row.szRoomName[sizeof(row.szRoomName) - 1] = '\0';
    row.szTime[sizeof(row.szTime) - 1] = '\0';
    m_rows.insert(m_rows.begin(), row);
    // The newest row is at the front, so cutting the end drops the oldest.
    if (m_rows.size() > kMaxRows) {
        m_rows.resize(kMaxRows);
    }
    if (!loading) {
        ShowRows();
    }
}

void CDlgMsgSystem::ShowRows() {
    if (m_hWnd == nullptr) {
        return;
    }
    std::string text;
    for (const tagRecentGameUser& row : m_rows) {
        text += platform::FormatString("%s  %s  %s  %s\r\n", row.szName, row.szKindName, row.szRoomName,
                                       row.szTime);
    }
    SetDlgItemText(kListId, text.c_str());
}

void CDlgMsgSystem::SaveRecentUsers() const {
    LPCSTR path = g_SettingsFiles.GetIniPath(INI_KIND_USER);
    // A null key deletes the whole section, so no rows of a longer earlier list remain.
    WritePrivateProfileString(kSection, nullptr, nullptr, path);
    // Oldest first, so that loading them in order puts the newest at the top again.
    int index = 0;
    // With A newest, then B and C, this writes C as Row0, B as Row1 and A as Row2.
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row, ++index) {
        // The record is stored as raw bytes, so a change to the layout of tagRecentGameUser
        // affects rows already saved.
        WritePrivateProfileStruct(kSection, platform::FormatString("Row%d", index).c_str(), &*row,
                                  sizeof(*row), path);
    }
    // After the loop the index equals the number of rows written.
    WritePrivateProfileString(kSection, "Count", platform::FormatString("%d", index).c_str(), path);
}

void CDlgMsgSystem::LoadRecentUsers() {
    LPCSTR path = g_SettingsFiles.GetIniPath(INI_KIND_USER);
    // A stored count above 20 is cut to 20, and a negative one makes the loop run zero times.
    const int count = std::min<int>(static_cast<int>(GetPrivateProfileInt(kSection, "Count", 0, path)),
                                    static_cast<int>(kMaxRows));
    for (int index = 0; index < count; ++index) {
        tagRecentGameUser row{};
        // A row that cannot be read is skipped, and the later ones still load.
        if (GetPrivateProfileStruct(kSection, platform::FormatString("Row%d", index).c_str(), &row,
                                    sizeof(row), path)) {
            // Each row goes in at the top, so the last one read, the newest, ends up first.
            AddRecentUser(row, 1);
        }
    }
    ShowRows();
}

BEGIN_MESSAGE_MAP(CDlgMsgSystem, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

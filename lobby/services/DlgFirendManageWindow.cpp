// The marked players' manager window (dialog 240): the list of entries, newest on top, with add,
// modify and delete.
#include "lobby/services/DlgAddFlagsUser.h"
#include "lobby/services/DlgFirendManage.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/DialogButtons.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ListViewTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/Focus.h"
#include "platform/user/WindowGeometry.h"

#include <cstdlib>

namespace {

// The static initialiser runs once per process, so opening the window again does not register the
// template twice.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_FIREND_MANAGE;
        t.caption = "标识玩家管理：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        t.cx = 280;
        t.cy = 150;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        // These positions are in dialog units and only serve creation; LayoutControls places
        // everything again in pixels.
        t.controls = {
            {IDC_FIREND_LIST, WC_LISTVIEW, "",
             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
             6, 6, 210, 136},
            {IDC_FIREND_ICON, "Static", "", WS_CHILD | WS_VISIBLE | SS_ICON, 236, 13, 20, 20},
            {IDC_FIREND_ADD, "Button", "增加(&A)", button, 226, 43, 47, 14},
            {IDC_FIREND_MODIFY, "Button", "修改(&E)", button, 226, 61, 47, 14},
            {IDC_FIREND_DELETE, "Button", "删除(&D)", button, 226, 79, 47, 14},
            {IDCANCEL, "Button", "关闭(&C)", button, 226, 97, 47, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

// A closed manager has no window handle, so it is created afresh and OnInitDialog fills it from
// the store, which outlives the window. An open one is only brought forward. If creation fails,
// nothing is shown.
void CDlgFirendManage::ShowManager(CWnd* mainWindow) {
    if (m_hWnd == nullptr) {
        RegisterTemplate();
        if (!Create(IDD_FIREND_MANAGE, mainWindow)) {
            return;
        }
    }
    ShowWindow(SW_SHOW);
    ::BringWindowToTop(m_hWnd);
    ::SetActiveWindow(m_hWnd);
}

BOOL CDlgFirendManage::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    BindDialogButtons(*this, {{&m_btDelete, IDC_FIREND_DELETE},
                              {&m_btAdd, IDC_FIREND_ADD},
                              {&m_btModify, IDC_FIREND_MODIFY},
                              {&m_btClose, IDCANCEL}});
    // From here on the list has a handle, which is what OnSize, FindListRow and RefreshListItem
    // test before they touch it.
    m_PlayerList.SubclassDlgItem(IDC_FIREND_LIST, this);
    m_PlayerList.InsertColumn(0, "关系", LVCFMT_LEFT, 60);
    m_PlayerList.InsertColumn(1, "用户名", LVCFMT_LEFT, 70);
    m_PlayerList.InsertColumn(2, "游戏 ID", LVCFMT_LEFT, 60);
    m_PlayerList.InsertColumn(3, "备注信息", LVCFMT_LEFT, 250);
    // An unloaded store leaves the list empty. Each entry is inserted at row 0, so walking the
    // store from oldest to newest puts the newest on top. Redraw is off meanwhile to avoid
    // repainting for every row.
    if (m_bLoaded) {
        m_PlayerList.SetRedraw(FALSE);
        for (const auto& entry : m_arrPlayers) {
            RefreshListItem(*entry);
        }
        m_PlayerList.SetRedraw(TRUE);
    }
    // Size messages that arrived during creation were skipped by OnSize, so the first layout is
    // done here.
    RECT client{};
    GetClientRect(&client);
    LayoutControls(client.right, client.bottom);
    return TRUE;
}

void CDlgFirendManage::OnSize(UINT nType, int cx, int cy) {
    CSkinDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has attached the list; there is nothing to lay out
    // then.
    if (m_PlayerList.GetSafeHwnd() != nullptr) {
        LayoutControls(cx, cy);
    }
}

// These limits apply to the whole window, frame and caption included, whereas LayoutControls works
// with the smaller client size.
void CDlgFirendManage::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    lpMMI->ptMinTrackSize = {300, 210};
    lpMMI->ptMaxTrackSize = {600, 400};
}

// Keeps the buttons in a column at the right edge and lets the list take the rest. With cx = 300
// the buttons span x = 220 to 290, and the list, 205 wide from x = 9, ends at 214, 6 pixels short
// of them.
void CDlgFirendManage::LayoutControls(int cx, int cy) {
    constexpr UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    // Six windows are moved: four buttons, the icon and the list. The batch applies them in one
    // step, and each call's returned handle must be passed to the next, since it may differ.
    HDWP batch = BeginDeferWindowPos(6);
    const int buttons[] = {IDC_FIREND_ADD, IDC_FIREND_MODIFY, IDC_FIREND_DELETE, IDCANCEL};
    for (int i = 0; i < 4; ++i) {
        // The tops fall at 65, 92, 119 and 146; with a height of 21 that leaves 6 pixels between
        // buttons.
        batch = DeferWindowPos(batch, ::GetDlgItem(m_hWnd, buttons[i]), nullptr, cx - 80, 65 + 27 * i, 70, 21,
                               flags);
    }
    // SWP_NOSIZE makes the two zeros ignored, so the icon keeps its size.
    batch = DeferWindowPos(batch, ::GetDlgItem(m_hWnd, IDC_FIREND_ICON), nullptr, cx - 63, 20, 0, 0,
                           flags | SWP_NOSIZE);
    batch = DeferWindowPos(batch, m_PlayerList.GetSafeHwnd(), nullptr, 9, 9, cx - 95, cy - 16, flags);
    EndDeferWindowPos(batch);
    Invalidate(FALSE);
}

// Matches on the item data, where RefreshListItem stores the user ID, so the result does not
// depend on row order or on the text shown. Returns -1 for an unknown ID and also while the window
// is closed, so callers need no check of their own.
int CDlgFirendManage::FindListRow(DWORD userID) const {
    if (m_PlayerList.GetSafeHwnd() == nullptr) {
        return -1;
    }
    for (int row = 0; row < m_PlayerList.GetItemCount(); ++row) {
        if (m_PlayerList.GetItemData(row) == userID) {
            return row;
        }
    }
    return -1;
}

// Brings one row in line with its entry. The store calls this on every change, with or without a
// window; when the window is closed nothing is lost, since OnInitDialog rebuilds the rows.
void CDlgFirendManage::RefreshListItem(const tagPlayerInfoStorage& entry) {
    if (m_PlayerList.GetSafeHwnd() == nullptr) {
        return;
    }
    int row = FindListRow(entry.dwUserID);
    // A new player goes to the top; a known one keeps its row and only the texts change.
    if (row < 0) {
        row = m_PlayerList.InsertItem(0, "");
    }
    m_PlayerList.SetItemText(row, 0, RelationText(entry.cbRelation));
    m_PlayerList.SetItemText(row, 1, entry.szUserName);
    m_PlayerList.SetItemText(
        row, 2, platform::FormatString("%lu", static_cast<unsigned long>(entry.dwUserID)).c_str());
    m_PlayerList.SetItemText(row, 3, entry.szNote);
    // This ties the row to its user: without it FindListRow would not find the row, and the next
    // refresh would insert a second one.
    m_PlayerList.SetItemData(row, entry.dwUserID);
}

// An ID that is already marked updates its entry instead of adding another, because SetConnection
// looks it up first.
void CDlgFirendManage::OnAddPlayer() {
    CDlgAddFlagsUser dialog(this);
    if (dialog.DoModal() == IDOK) {
        SetConnection(dialog.m_dwUserID, dialog.m_szUserName, dialog.m_cbRelation, dialog.m_szNote);
    }
}

// Fills the dialog from the selected row, not from the store, and writes the result back through
// SetConnection, which also refreshes the row.
void CDlgFirendManage::OnModifyPlayer() {
    POSITION position = m_PlayerList.GetFirstSelectedItemPosition();
    if (position == nullptr) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "请先在列表中选择需要修改的玩家！", MB_ICONQUESTION);
        return;
    }
    const int row = m_PlayerList.GetNextSelectedItem(position);
    CDlgAddFlagsUser dialog(this);
    dialog.m_bAddMode = FALSE;
    dialog.m_dwUserID = static_cast<DWORD>(m_PlayerList.GetItemData(row));
    // The relation is recovered from the text in column 0, so RelationFromText has to understand
    // what RelationText wrote there.
    char relation[51]{};
    m_PlayerList.GetItemText(row, 0, relation, sizeof(relation));
    dialog.m_cbRelation = RelationFromText(relation);
    m_PlayerList.GetItemText(row, 1, dialog.m_szUserName, sizeof(dialog.m_szUserName));
    m_PlayerList.GetItemText(row, 3, dialog.m_szNote, sizeof(dialog.m_szNote));
    // The ID is kept apart from the dialog, so whatever the dialog does to its own field, the
    // change goes to the player that was selected.
    const DWORD userID = dialog.m_dwUserID;
    if (dialog.DoModal() == IDOK) {
        SetConnection(userID, dialog.m_szUserName, dialog.m_cbRelation, dialog.m_szNote);
    }
}

void CDlgFirendManage::OnDeletePlayer() {
    POSITION position = m_PlayerList.GetFirstSelectedItemPosition();
    if (position == nullptr) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "请先在列表中选择需要删除的玩家！", MB_ICONQUESTION);
        return;
    }
    const int row = m_PlayerList.GetNextSelectedItem(position);
    // The name is used only in the question; the deletion itself goes by user ID.
    char name[32]{};
    m_PlayerList.GetItemText(row, 1, name, sizeof(name));
    // The player named in the question, taken now: while it is open rows may come and go.
    const DWORD userID = static_cast<DWORD>(m_PlayerList.GetItemData(row));
    const std::string question = platform::FormatString("确实要删除玩家 [ %s ] 的资料吗？", name);
    // The second button, No, is the default, so pressing Enter at once deletes nothing.
    if (g_GlobalSettings.ShowSystemMessage(nullptr, question.c_str(),
                                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        // Looks the row up again by ID, so it removes the right one even if rows have shifted
        // since the question opened.
        RemoveConnection(userID);
    }
}

// A double click that leaves no row selected ends in the same request to select a player as the
// modify button.
void CDlgFirendManage::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnModifyPlayer();
}

// The close button needs no entry: its IDCANCEL reaches OnCancel through the base dialog, and that
// override destroys the window.
BEGIN_MESSAGE_MAP(CDlgFirendManage, CSkinDialog)
ON_BN_CLICKED(IDC_FIREND_ADD, &CDlgFirendManage::OnAddPlayer)
ON_BN_CLICKED(IDC_FIREND_MODIFY, &CDlgFirendManage::OnModifyPlayer)
ON_BN_CLICKED(IDC_FIREND_DELETE, &CDlgFirendManage::OnDeletePlayer)
ON_NOTIFY(NM_DBLCLK, IDC_FIREND_LIST, &CDlgFirendManage::OnListDoubleClick)
END_MESSAGE_MAP()

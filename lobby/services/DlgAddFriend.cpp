/*
 * Asks for a note and, when the user confirms, passes it with the stored player's ID to the
 * instant-messaging module. SetFriend may come before or after the window is created, because both
 * it and OnInitDialog refresh the label. OK and cancel both close through CloseTo, which also
 * looks after the foreground.
 */
#include "lobby/services/DlgAddFriend.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/services/DialogButtons.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/DialogTemplate.h"

#include <functional>
#include <utility>

namespace {

constexpr int kNoteLimit = 127;

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_ADD_FRIEND;
        t.caption = "添加好友";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 190;
        t.cy = 110;
        t.controls = {
            {IDC_ADD_FRIEND_LABEL, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 170, 12},
            {0xFFFF, "Static", "请填写附加信息", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 28, 170, 12},
            {IDC_ADD_FRIEND_NOTE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
             10, 42, 170, 28},
            {IDOK, "Button", "确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 66, 84, 50, 16},
            {IDCANCEL, "Button", "取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 126, 84, 50, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgAddFriend::CDlgAddFriend(CWnd* parent) : CSkinDialog(IDD_ADD_FRIEND, parent) {
    RegisterTemplate();
}

CDlgAddFriend& CDlgAddFriend::ForGameFrames() {
    // Built on the first call and kept until the process ends. Its callers share one player and
    // one return window, so a new SetFriend replaces the earlier player.
    static CDlgAddFriend request(nullptr);
    return request;
}

void CDlgAddFriend::SetFriend(DWORD userID, LPCSTR userName) {
    m_dwFriendID = userID;
    m_strFriendName = userName != nullptr ? userName : "";
    ShowLabel();
}

void CDlgAddFriend::ShowLabel() {
    if (m_hWnd != nullptr) {
        SetDlgItemText(IDC_ADD_FRIEND_LABEL, ("您将要添加好友:" + m_strFriendName).c_str());
    }
}

BOOL CDlgAddFriend::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    BindDialogButtons(*this, {{&m_btCancel, IDCANCEL}, {&m_btOK, IDOK}});
    SendDlgItemMessage(IDC_ADD_FRIEND_NOTE, EM_LIMITTEXT, kNoteLimit);
    CenterWindow();
    ShowLabel();
    return TRUE;
}

void CDlgAddFriend::OnOK() {
    char note[kNoteLimit + 1]{};
    GetDlgItemText(IDC_ADD_FRIEND_NOTE, note, sizeof(note));
    if (g_pControlBar != nullptr) {
        const DWORD friendID = m_dwFriendID;
        // The lambda refers to locals of OnOK, the note buffer among them, so it must have run
        // before OnOK returns.
        g_pControlBar->CallYixModule([&](IYixModuleCtrl& module) { module.AddFriend(friendID, 0, note); });
    }
    // The object can be opened again, so the ID and the note are cleared, the note while its
    // control still exists.
    m_dwFriendID = 0;
    SetDlgItemText(IDC_ADD_FRIEND_NOTE, "");
    CloseTo([this] { CSkinDialog::OnOK(); });
}

void CDlgAddFriend::OnCancel() {
    CloseTo([this] { CSkinDialog::OnCancel(); });
}

void CDlgAddFriend::CloseTo(const std::function<void()>& close) {
    // Taken and cleared at once, so a return window serves a single closing.
    const HWND back = std::exchange(m_hReturnWindow, nullptr);
    // Asked before closing, since afterwards the request is no longer the active window. If the
    // user has moved elsewhere, the foreground is left alone.
    const bool active = ::GetActiveWindow() == m_hWnd;
    close();
    if (active && back != nullptr && ::IsWindow(back)) {
        ::SetForegroundWindow(back);
    }
}

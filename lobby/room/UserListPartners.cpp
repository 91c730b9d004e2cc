// The user panel's page of recent game partners: the lobby's one partners window, borrowed by the
// panel of the room the player looks at.
#include "lobby/room/DlgUserList.h"

#include "lobby/services/DlgMsgSystem.h"

void CDlgUserList::ShowPartners(BOOL show) {
    if (m_hWnd == nullptr) {
        return;
    }
    CDlgMsgSystem& partners = MsgSystem();
    if (!show) {
        if (partners.GetSafeHwnd() != nullptr && ::GetParent(partners.GetSafeHwnd()) == m_hWnd) {
            partners.ShowWindow(SW_HIDE);
        }
        return;
    }
    partners.CreateOnce();
    if (!partners.AttachToView(this, 2) || m_OnlineList.GetSafeHwnd() == nullptr) {
        return;
    }
    // The lists' place, whichever list is hidden now.
    RECT place{};
    m_OnlineList.GetWindowRect(&place);
    ScreenToClient(&place);
    partners.MoveToRect(place);
    ::BringWindowToTop(partners.GetSafeHwnd());
}

void CDlgUserList::ReleasePartners() {
    CDlgMsgSystem& partners = MsgSystem();
    if (m_hWnd != nullptr && partners.GetSafeHwnd() != nullptr &&
        ::GetParent(partners.GetSafeHwnd()) == m_hWnd) {
        partners.DetachFromView();
    }
}

void CDlgUserList::OnDestroy() {
    ReleasePartners();
    CDialog::OnDestroy();
}

/*
 * Handles its own click by message reflection, so the parent needs no entry for it, and passes it
 * on to a separately set target window.
 */
#include "lobby/logon/ButtonFastEnter.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/Input.h"

namespace {
constexpr UINT IDC_LOBBY_HAND = 209;
}

void CButtonFastEnter::OnClicked() {
    if (m_pTarget != nullptr && m_pTarget->GetSafeHwnd() != nullptr) {
        // Posted, not sent: the click handler returns before the target acts.
        m_pTarget->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
}

BOOL CButtonFastEnter::OnSetCursor(CWnd*, UINT, UINT) {
    if (const HCURSOR hand = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_LOBBY_HAND))) {
        ::SetCursor(hand);
        return TRUE;
    }
    return FALSE;
}

BEGIN_MESSAGE_MAP(CButtonFastEnter, CRgnButton)
ON_CONTROL_REFLECT(BN_CLICKED, &CButtonFastEnter::OnClicked)
END_MESSAGE_MAP()

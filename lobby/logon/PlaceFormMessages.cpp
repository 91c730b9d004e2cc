// The lobby view's windows for what the log-on server asks and shows: its message boxes (main 200
// subs 13 and 15) and its web orders of the pop-up kind.

#include "lobby/logon/PlaceFormView.h"

void CPlaceFormView::ShowServerMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) {
    m_ServerMsgBox.ShowServerBox(box.MessageBox, &GetSocketLine(), withCountdown ? box.wCountdown : 0);
}

void CPlaceFormView::ShowWebPopup(LPCSTR address, WORD width, WORD height) {
    m_WebPopup.SetPageSize(width, height);
    m_WebPopup.ShowUrl(address);
}

BOOL CPlaceFormView::IsAnswerAwaited() {
    return m_ServerMsgBox.GetSafeHwnd() != nullptr ? TRUE : FALSE;
}

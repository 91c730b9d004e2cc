/*
 * Receives window messages on behalf of the log-on road and passes them to the CLogonRoad it owns.
 * The road gets this window as its view, so the commands it posts and the timers it starts come
 * back here through the message loop.
 */
#include "lobby/logon/LogonRoadWnd.h"

#include "platform/user/User.h"

// The road only stores the reference here; its posts and timers need the handle that CreateRoad
// makes.
CLogonRoadWnd::CLogonRoadWnd() : m_pRoad(std::make_unique<CLogonRoad>(*this)) {}

CLogonRoadWnd::~CLogonRoadWnd() {
    m_pRoad.reset(); // the road's windows go before this one
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CLogonRoadWnd::CreateRoad() {
    return CreateEx(0, AfxRegisterWndClass(0), "ZebuloLogonRoad", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
}

BOOL CLogonRoadWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDM_SHOW_LOGON:
        m_pRoad->OnShowLogon();
        return TRUE;
    case IDM_CONNECT_LOGON:
        m_pRoad->OnConnectLogon();
        return TRUE;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

void CLogonRoadWnd::OnTimer(UINT_PTR nIDEvent) {
    if (!m_pRoad->OnTimer(static_cast<UINT>(nIDEvent))) {
        CWnd::OnTimer(nIDEvent);
    }
}

LRESULT CLogonRoadWnd::OnConnectCancel(WPARAM, LPARAM) {
    return m_pRoad->OnConnectCancel();
}

LRESULT CLogonRoadWnd::OnLogonFinished(WPARAM, LPARAM) {
    m_pRoad->OnLogonFinished();
    return 0;
}

BEGIN_MESSAGE_MAP(CLogonRoadWnd, CWnd)
ON_MESSAGE(WM_CONNECT_CANCEL, &CLogonRoadWnd::OnConnectCancel)
ON_MESSAGE(WM_LOGON_FINISHED, &CLogonRoadWnd::OnLogonFinished)
END_MESSAGE_MAP()

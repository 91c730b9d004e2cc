/*
 * Passes chosen messages and size changes on to the game's window, testing its handle on each use
 * because the window may be destroyed while the handle is still kept.
 */
#include "frame/core/GameStatic.h"

#include "frame/core/QuilletOperations.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"

BOOL CGameStatic::PreTranslateMessage(MSG* pMsg) {
    if (m_hGameWindow != nullptr && ::IsWindow(m_hGameWindow) &&
        frame::ForwardedMessages().contains(pMsg->message)) {
        ::SendMessage(m_hGameWindow, pMsg->message, pMsg->wParam, pMsg->lParam);
        // TRUE marks the message as handled, so it is not dispatched a second time.
        return TRUE;
    }
    return CStatic::PreTranslateMessage(pMsg);
}

void CGameStatic::OnSize(UINT nType, int cx, int cy) {
    CStatic::OnSize(nType, cx, cy);
    if (m_hGameWindow != nullptr && ::IsWindow(m_hGameWindow)) {
        ::MoveWindow(m_hGameWindow, 0, 0, cx, cy, TRUE);
    }
}

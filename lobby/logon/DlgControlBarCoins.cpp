// The bar's openers of the coin windows: in a room the room's own windows on its link, on the
// lobby page the bar's own, which show the service's web pages.

#include "lobby/logon/DlgControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgSafeBox.h"
#include "lobby/services/DlgTransfer.h"

BOOL CDlgControlBar::ShowSafeBox() {
    if (m_pCurrentView != m_pPlaceView.get()) {
        if (CRoomFormView* room = GetCurrentRoom()) {
            room->ShowSafeBox();
            return TRUE;
        }
    }
    if (!m_pSafeBox) {
        m_pSafeBox = std::make_unique<CDlgSafeBox>(nullptr, 0);
    }
    m_pSafeBox->ShowOnTop();
    return TRUE;
}

BOOL CDlgControlBar::ShowTransfer() {
    if (m_pCurrentView != m_pPlaceView.get()) {
        if (CRoomFormView* room = GetCurrentRoom()) {
            room->ShowTransfer();
            return TRUE;
        }
    }
    if (!m_pTransfer) {
        m_pTransfer = std::make_unique<CDlgTransfer>(nullptr, 0);
    }
    m_pTransfer->ShowOnTop();
    return TRUE;
}

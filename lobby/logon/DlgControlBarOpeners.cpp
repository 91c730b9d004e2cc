// The bar's openers of the coin windows and the options: in a room the room's own, on its link;
// on the lobby page the bar's own coin windows, which show the service's web pages, and the lobby
// view's options with the lobby page.

#include "lobby/logon/DlgControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgRoomOptions.h"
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

void CDlgControlBar::ShowOptions(UINT pageCommand) {
    if (m_pCurrentView != m_pPlaceView.get()) {
        if (CRoomFormView* room = GetCurrentRoom()) {
            room->ShowRoomOptions(pageCommand);
            return;
        }
    }
    CDlgRoomOptions options(m_pPlaceView.get());
    options.m_pageLobby.SetLobbyOption(g_LobbyOptions);
    options.SetStartPage(pageCommand);
    if (options.DoModal() == IDOK) {
        options.m_pageLobby.GetLobbyOption(g_LobbyOptions);
    }
}

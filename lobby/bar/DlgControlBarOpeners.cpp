// The bar's openers of the coin windows and the options: in a room the room's own, on its link;
// on the lobby page the bar's own coin windows, which show the service's web pages, and the lobby
// view's options with the lobby page.

#include "lobby/bar/DlgControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgRoomOptions.h"
#include "lobby/services/DlgSafeBox.h"
#include "lobby/services/DlgTransfer.h"
#include "platform/base/SecretWipe.h"

namespace {

// The bar's own coin window, made on first use without a link, shown on top.
template <typename Window> void ShowOwn(std::unique_ptr<Window>& window) {
    if (!window) {
        window = std::make_unique<Window>(nullptr, 0);
    }
    window->ShowOnTop();
}

} // namespace

BOOL CDlgControlBar::ShowSafeBox() {
    // A room tab chosen: that room's own window, on its link (nothing for an empty slot).
    if (m_Rooms.m_cbCurrentRoom != decltype(m_Rooms)::kNoTab) {
        if (CRoomFormView* room = m_Rooms.Current()) {
            room->GetServices().ShowSafeBox();
        }
    } else {
        ShowOwn(m_pSafeBox);
    }
    return TRUE;
}

BOOL CDlgControlBar::ShowTransfer() {
    // A room tab chosen: that room's own window, on its link (nothing for an empty slot).
    if (m_Rooms.m_cbCurrentRoom != decltype(m_Rooms)::kNoTab) {
        if (CRoomFormView* room = m_Rooms.Current()) {
            room->GetServices().ShowTransfer();
        }
    } else {
        ShowOwn(m_pTransfer);
    }
    return TRUE;
}

void CDlgControlBar::ShowOptions(UINT pageCommand) {
    if (CRoomFormView* room = m_pCurrentView != m_pPlaceView.get() ? GetCurrentRoom() : nullptr) {
        room->ShowRoomOptions(pageCommand);
        return;
    }
    CDlgRoomOptions options(m_pPlaceView.get());
    options.m_pageLobby.SetLobbyOption(g_LobbyOptions);
    options.m_pageSecurity.SetSecurityOption(CPlaceFormView::OwnSecurityOption());
    options.SetStartPage(pageCommand);
    if (options.DoModal() != IDOK) {
        return;
    }
    options.m_pageLobby.GetLobbyOption(g_LobbyOptions);
    tagSecurityOption security;
    if (options.m_pageSecurity.GetSecurityOption(security)) {
        m_pPlaceView->ChangeUserInfo(security);
    }
    platform::WipeSecret(security.szNewPassword, sizeof(security.szNewPassword));
}

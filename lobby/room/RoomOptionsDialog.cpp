// The room's options: the options dialog with the table rules, message, room, lobby and personal
// pages filled from the room's and the lobby's option records, taken back after OK; a changed
// password, face or signature goes to the log-on server.

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgRoomOptions.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/mfc/WinApp.h"

void CRoomFormView::ShowRoomOptions(UINT pageCommand) {
    CWinApp* app = AfxGetApp();
    CDlgRoomOptions options(app != nullptr ? app->m_pMainWnd : nullptr);
    options.m_pageRule.SetRuleOption(m_RuleOption.m_Rules, m_szKindName);
    options.m_pageMessage.SetMessageOption(g_RoomOptions);
    options.m_pageRoom.SetRoomOption(g_RoomOptions, m_Tables.GetSeatLogic().m_bCarryPassword,
                                     m_Tables.GetSeatLogic().m_szCarriedPassword);
    options.m_pageLobby.SetLobbyOption(g_LobbyOptions);
    options.m_pageIndividual.LoadUserInfo();
    options.m_pageSecurity.SetSecurityOption(CPlaceFormView::OwnSecurityOption());
    options.SetStartPage(pageCommand);
    const CRoomBusyScope busy(m_nDispatchDepth);
    if (options.DoModal() != IDOK) {
        return;
    }
    const BOOL rulesShown = options.m_pageRule.GetRuleOption(m_RuleOption.m_Rules);
    options.m_pageMessage.GetMessageOption(g_RoomOptions);
    char password[16] = {};
    if (options.m_pageRoom.GetRoomOption(g_RoomOptions, m_Tables.GetSeatLogic().m_bCarryPassword, password)) {
        platform::CopyGbk(m_Tables.GetSeatLogic().m_szCarriedPassword, password);
    }
    platform::WipeSecret(password, sizeof(password));
    options.m_pageLobby.GetLobbyOption(g_LobbyOptions);
    // The chat component keeps private lines by the option as it now is.
    if (IChatChannelManager* chat = m_TalkBar.GetChannelManager()) {
        chat->SetSaveMessages(g_RoomOptions.bSaveShortMessage);
    }
    tagSecurityOption security;
    if (options.m_pageSecurity.GetSecurityOption(security) && g_pControlBar != nullptr &&
        g_pControlBar->GetPlaceView() != nullptr) {
        g_pControlBar->GetPlaceView()->ChangeUserInfo(security);
    }
    platform::WipeSecret(security.szNewPassword, sizeof(security.szNewPassword));
    if (rulesShown && m_lState == ROOM_STATE_READY) {
        SendSeatFilter();
    }
}

void CRoomFormView::SendSeatFilter() {
    const CMD_GR_SeatFilter filter = CRoomCodec::EncodeSeatFilter(m_RuleOption.m_Rules);
    m_Link.SendCommand(&filter, sizeof(filter), GR_MAIN_CONFIG, GR_SUB_SEAT_FILTER, 0);
}

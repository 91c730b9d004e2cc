/*
 * Encodes a request for online counts from the stored type and kind ids when run, then sends it.
 */
#include "lobby/logon/MissionGetOnline.h"

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"

int CMissionGetOnline::Execute() {
    const auto request = CLogonCodec::EncodeGetOnline(m_dwTypeID, m_dwKindID, LOBBY_CLIENT_VERSION);
    m_pSocketLine->SendCommand(&request, sizeof(request), LS_MAIN_SERVER_LIST, LS_SUB_GET_ONLINE, 0);
    return 1;
}

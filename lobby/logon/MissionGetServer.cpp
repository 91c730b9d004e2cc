/*
 * Encodes the request for one kind's server list from the stored type and kind ids when run, then
 * sends it.
 */
#include "lobby/logon/MissionGetServer.h"

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"

int CMissionGetServer::Execute() {
    const auto request = CLogonCodec::EncodeGetServer(m_dwTypeID, m_dwKindID, LOBBY_CLIENT_VERSION);
    m_pSocketLine->SendCommand(&request, sizeof(request), LS_MAIN_SERVER_LIST, LS_SUB_GET_SERVER, 0);
    return 1;
}

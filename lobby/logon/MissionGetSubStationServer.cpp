/*
 * Encodes the request for the sub-station's server list together with the client version and sends
 * it over the log-on link, reporting it as sent with 1.
 */
#include "lobby/logon/MissionGetSubStationServer.h"

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"

int CMissionGetSubStationServer::Execute() {
    const auto request = CLogonCodec::EncodeGetSubStation(static_cast<DWORD>(m_SubStation.nSubStationID),
                                                          LOBBY_CLIENT_VERSION);
    m_pSocketLine->SendCommand(&request, sizeof(request), LS_MAIN_SERVER_LIST, LS_SUB_GET_SUBSTATION_SERVER,
                               0);
    return 1;
}

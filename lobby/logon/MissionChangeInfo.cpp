/*
 * Stamps the client version into the stored change record and sends it over the log-on link as one
 * command.
 */
#include "lobby/logon/MissionChangeInfo.h"

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"

int CMissionChangeInfo::Execute() {
    m_Request.ClientVersion = LOBBY_CLIENT_VERSION;
    m_pSocketLine->SendCommand(&m_Request, sizeof(m_Request), LS_MAIN_USER_INFO, LS_SUB_CHANGE_INFO, 0);
    return 1;
}

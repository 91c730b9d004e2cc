/*
 * Sends the token request just as it was filled in when the mission was created, password
 * included.
 */
#include "lobby/logon/MissionGetOpenPlatformUserToken.h"

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"

int CMissionGetOpenPlatformUserToken::Execute() {
    m_pSocketLine->SendCommand(&m_Request, sizeof(m_Request), LS_MAIN_LOGON, LS_SUB_GET_TOKEN, 0);
    return 1;
}

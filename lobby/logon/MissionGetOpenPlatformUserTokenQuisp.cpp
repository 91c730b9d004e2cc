/*
 * Sends the stored portal-account token request unchanged, under a subcommand of its own beside
 * the password-based one.
 */
#include "lobby/logon/MissionGetOpenPlatformUserTokenQuisp.h"

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"

int CMissionGetOpenPlatformUserTokenQuisp::Execute() {
    m_pSocketLine->SendCommand(&m_Request, sizeof(m_Request), LS_MAIN_LOGON, LS_SUB_GET_TOKEN_QUISP, 0);
    return 1;
}

/*
 * Keeps the command-line values at their start defaults; the wipe covers all 16 password bytes,
 * not just the text.
 */
#include "lobby/core/settings/CommandLineValues.h"

#include "platform/base/SecretWipe.h"

char g_szLogonTicket[256] = {};
int g_nAutoEnterKind = 0xFFFF;
DWORD g_dwCmdGameID = 0;
char g_szCmdPassword[16] = {};
int g_nAutoEnterServer = 0;
WORD g_wAutoEnterTable = 0;

void WipeCommandLinePassword() {
    platform::WipeSecret(g_szCmdPassword, sizeof(g_szCmdPassword));
}

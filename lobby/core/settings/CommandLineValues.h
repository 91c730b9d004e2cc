#pragma once
// What the lobby's command line delivers, written once at start-up and read by the log-on window
// and the lobby view.

#include "platform/base/Types.h"

extern char g_szLogonTicket[256]; // when not empty the log-on window logs on with it
extern int g_nAutoEnterKind;      // game kind to enter after log-on; 0xFFFF: none
extern DWORD g_dwCmdGameID;       // game ID of an automatic log-on by game ID; 0: none
extern char g_szCmdPassword[16];  // its password: never logged or shown
extern int g_nAutoEnterServer;
extern WORD g_wAutoEnterTable;

// Overwrites the command-line password once the log-on has taken it.
void WipeCommandLinePassword();

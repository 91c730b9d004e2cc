#pragma once
// The lobby's string table: every text the lobby shows by number, one constant per number, and the
// one registration the program makes at start-up, before any window can ask for a text. A number
// used anywhere in the lobby is declared here, so that no box can show an empty text for want of
// its entry (a test reads the sources for the numbers they use and checks them against this table).

#include "platform/base/Types.h"

constexpr UINT IDS_APPLICATION_TITLE = 128; // the main window's title
constexpr UINT IDS_APP_TITLE = 57344;       // "Tessivo", the framework's application key
constexpr UINT IDS_RESOURCE_FAILED = 57345;
// The log-on window's input faults.
constexpr UINT IDS_LOGON_NO_ACCOUNT = 57346;
constexpr UINT IDS_LOGON_NO_PASSWORD = 57347;
constexpr UINT IDS_LOGON_NO_SERVER = 57348;
constexpr UINT IDS_LOGON_NO_PROXY_HOST = 57350;
constexpr UINT IDS_LOGON_NO_PROXY_USER = 57351;
constexpr UINT IDS_LOGON_NO_PROXY_PASSWORD = 57352;
constexpr UINT IDS_LOGON_NO_PROXY_PORT = 57353;
// The question of a new password of five characters or fewer (options and user card).
constexpr UINT IDS_WEAK_PASSWORD = 57354;
constexpr UINT IDS_LOGON_BAD_GAMEID = 57359;
constexpr UINT IDS_GETTING_GAME_LIST = 57362; // the log-on window's status line
constexpr UINT IDS_SOCKET_FAILED = 57363;
constexpr UINT IDS_TOO_MANY_ROOMS = 57364;  // a fifth room refused
constexpr UINT IDS_FRAME_NO_ANSWER = 57370; // the game's frame never opened its channel
// The lobby view's auto-enter failures.
constexpr UINT IDS_NO_FAST_ENTER_SERVER = 57371;
constexpr UINT IDS_AUTO_KIND_MISSING = 57372;

// Registers every text above (once per process; later calls do nothing).
void RegisterLobbyStrings();

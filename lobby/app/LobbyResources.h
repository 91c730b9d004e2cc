#pragma once
// The lobby's own resources: its string table (LobbyStrings.h), the normal
// and message icons (128, 386), the built-in banner (133) and the player search's room icon (250),
// drawn in code, and the pointing-hand cursor (209, hot spot 5, 1), drawn with the skin into the
// program folder's LobbyResources.

#include "lobby/core/settings/LobbyStrings.h"
#include "platform/base/Types.h"

#include <vector>

constexpr UINT IDR_MAINFRAME = 128;  // the normal icon (string 128, the title, is IDS_APPLICATION_TITLE)
constexpr UINT IDI_MESSAGE = 386;    // the message icon of the tray
constexpr UINT IDC_HAND_POINT = 209; // the pointing hand
constexpr UINT IDB_BANNER = 133;     // the built-in banner of the log-on and connecting windows
constexpr UINT IDB_FIND_ROOMS = 250; // the player search result's room list: 16 x 16 cells, magenta out

// Registers the string table, the icons and the cursor (once per process): the program's first
// step at start-up.
void RegisterLobbyResources();

// An icon (or, with `cursor`, a cursor) file image of 32-bit pixels 0xAARRGGBB, rows from the top.
std::vector<BYTE> MakeIconFile(const std::vector<DWORD>& pixels, int width, int height, bool cursor,
                               POINT hotspot);

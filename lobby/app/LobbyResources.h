#pragma once
// The lobby's own resources: the string-table texts of start-up and the main window, the normal
// and message icons (128, 386), the built-in banner (133) and the player search's room icon (250),
// drawn in code, and the pointing-hand cursor (209, hot spot 5, 1), drawn with the skin into the
// program folder's LobbyResources.

#include "platform/base/Types.h"

#include <vector>

constexpr UINT IDR_MAINFRAME = 128;   // the normal icon; string 128 is the title
constexpr UINT IDI_MESSAGE = 386;     // the message icon of the tray
constexpr UINT IDC_HAND_POINT = 209;  // the pointing hand
constexpr UINT IDB_BANNER = 133;      // the built-in banner of the log-on and connecting windows
constexpr UINT IDB_FIND_ROOMS = 250;  // the player search result's room list: 16 x 16 cells, magenta out
constexpr UINT IDS_APP_TITLE = 57344; // "Tessivo", the framework's application key
constexpr UINT IDS_RESOURCE_FAILED = 57345;
constexpr UINT IDS_SOCKET_FAILED = 57363;

// Registers the texts, icons and cursor (once per process).
void RegisterLobbyResources();

// An icon (or, with `cursor`, a cursor) file image of 32-bit pixels 0xAARRGGBB, rows from the top.
std::vector<BYTE> MakeIconFile(const std::vector<DWORD>& pixels, int width, int height, bool cursor,
                               POINT hotspot);

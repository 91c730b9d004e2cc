#pragma once
// What the panel's windows (the panel, its function buttons, the user menu, the user card) share:
// the core as the game sees it and as the panel's sink, the table's chair count and the local
// player. The logo resources while the panel holds them are the loaders' g_pLogoResource.

#include "platform/base/Types.h"

struct IClientUserInfo;
struct IQuillet;
struct IRightViewSink;

extern IQuillet* g_pFrameCore;
extern IRightViewSink* g_pRightViewSink;
extern int g_nChairCount;
extern WORD g_wLocalUserIndex;
extern int g_nLocalChair;

namespace frame {

// Seat positions count from the local player's chair: position 0 is his own.
int SeatPosition(int chair, int chairCount, int localChair);
int SeatChair(int position, int chairCount, int localChair);

// The core's record of a user of the table; null without the core or the record.
IClientUserInfo* PanelUser(WORD userIndex);

// A request about a user to the lobby (details, add friend): the frame's main window (the root of
// `from`) as 32 bits and the user index; nothing without the core.
void SendUserCommand(HWND from, BYTE command, WORD userIndex);

} // namespace frame

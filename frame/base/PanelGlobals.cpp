/*
 * Keeps the state the panel's windows share, turns chairs into positions seen from the local
 * player and back, and passes requests to the core. While g_pFrameCore is null, lookups give null
 * and commands are dropped.
 */
#include "frame/base/PanelGlobals.h"

#include "frame/base/GameModuleInterface.h"
#include "platform/user/User.h"

#include <cstring>

IQuillet* g_pFrameCore = nullptr;
IRightViewSink* g_pRightViewSink = nullptr;
int g_nChairCount = 1;
WORD g_wLocalUserIndex = 0xFFFF;
int g_nLocalChair = -1;

namespace frame {

// A local player not seated yet (-1) counts as chair 0, so that positions stay inside the table.
int SeatPosition(int chair, int chairCount, int localChair) {
    if (chairCount <= 0) {
        return chair;
    }
    const int local = localChair < 0 ? 0 : localChair;
    // With 4 chairs and the local player on chair 3, chair 1 gives (1 + 4 - 3) % 4 = 2, and
    // SeatChair turns 2 back into (2 + 3) % 4 = 1. The second remainder lifts a negative first one
    // into range.
    return ((chair + chairCount - local) % chairCount + chairCount) % chairCount;
}

int SeatChair(int position, int chairCount, int localChair) {
    if (chairCount <= 0) {
        return position;
    }
    const int local = localChair < 0 ? 0 : localChair;
    return (position + local) % chairCount;
}

IClientUserInfo* PanelUser(WORD userIndex) {
    IClientUserInfo* user = nullptr;
    if (g_pFrameCore == nullptr || !g_pFrameCore->vtbl->GetUserInfo(g_pFrameCore, userIndex, &user)) {
        return nullptr;
    }
    return user;
}

void SendUserCommand(HWND from, BYTE command, WORD userIndex) {
    if (g_pFrameCore == nullptr) {
        return;
    }
    const DWORD handle = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(::GetAncestor(from, GA_ROOT)));
    // Packed by hand, since a struct of a DWORD and a WORD would be padded to 8 bytes.
    BYTE payload[6] = {};
    std::memcpy(payload, &handle, sizeof(handle));
    std::memcpy(payload + 4, &userIndex, sizeof(userIndex));
    g_pFrameCore->vtbl->SendCmd(g_pFrameCore, command, payload, sizeof(payload));
}

} // namespace frame

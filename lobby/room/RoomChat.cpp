// The room's chat: sending the talk bar's typed line.

#include "lobby/room/RoomFormView.h"

int CRoomFormView::SendChatMessage() {
    return 0;
}

// The game control's factory: one control per call, for this version and a room window only.

#include "components/Jarnic/RoomGameControlComponent.h"

extern "C" __attribute__((visibility("default"))) IRoomGameControl*
CreateInstanceGameControl(DWORD version, HWND roomWindow) {
    if (version != ROOM_GAME_CONTROL_VERSION || roomWindow == nullptr) {
        return nullptr;
    }
    return new CRoomGameControl(roomWindow);
}

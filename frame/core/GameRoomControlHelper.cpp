/*
 * Gives CComponentLoader the component's file and factory names, a release step that first asks
 * the object, and a creation call that casts the untyped factory to its real signature.
 */
#include "frame/core/GameRoomControlHelper.h"

CGameRoomControlHelper::CGameRoomControlHelper()
    : CComponentLoader("Jarnic.DLL", "CreateInstanceGameControl", [](void* object) {
          IRoomGameControl* control = static_cast<IRoomGameControl*>(object);
          if (control->CanRelease()) {
              control->Release();
          }
      }) {}

BOOL CGameRoomControlHelper::Create(HWND roomWindow) {
    return Load([roomWindow](FARPROC factory) -> void* {
        return reinterpret_cast<CreateRoomGameControlProc>(factory)(ROOM_GAME_CONTROL_VERSION, roomWindow);
    });
}

#pragma once
// The frame's loader of the services component's game control ("Jarnic.DLL"), created with the
// lobby room's window. The object is handed back only when it says it may be.

#include "components/Jarnic/RoomGameControl.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CGameRoomControlHelper : public CComponentLoader {
public:
    CGameRoomControlHelper();

    // Releases any earlier object first.
    BOOL Create(HWND roomWindow);
    IRoomGameControl* GetInterface() const { return static_cast<IRoomGameControl*>(Object()); }
};

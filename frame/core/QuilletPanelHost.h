#pragma once
// What the panel sink sees of the core beyond what every part sees: the link's state, the
// switches the panel turns, the room's game control, the pages and the game window's services.

#include "frame/core/QuilletPartHost.h"

class IRoomGameControl;

class IQuilletPanelHost : public virtual IQuilletPartHost {
public:
    virtual BOOL IsConnected() = 0;
    // The switches of the settings box and the menus; each is kept in the game's settings.
    virtual void EnableSound(BOOL on) = 0;
    virtual void EnableFlashWindow(BOOL on) = 0;
    virtual void ShowUserInOut(BOOL on) = 0;
    virtual void SetLookonFlag(int value) = 0;
    // Whether the room sent the game's level table.
    virtual BOOL IsLevelTablePresent() const = 0;
    virtual int MasterChair() const = 0;
    // The room's game control, null until it was created.
    virtual IRoomGameControl* RoomControl() const = 0;
    // Lists the table's lookers-on in the chat.
    virtual void ListSpectators() = 0;
    // Opens a web page (http or https only); above 32 when it opened.
    virtual int OpenUrlWithShow(const char* url, int show) = 0;
    virtual void RepaintGameWindow() = 0;
    // The core's user menu, for a game that brings its own panel.
    virtual void ShowUserMenu(WORD userIndex) = 0;

protected:
    ~IQuilletPanelHost() = default;
};

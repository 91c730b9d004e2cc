#pragma once
// What the lobby view asks of the control bar that owns it: entering a server (the bar owns the
// rooms), starting programs, showing the logged-on user, the instant-messaging thread. The control
// bar implements it and hands itself to the view when it creates it.

#include "platform/base/Types.h"

class CTreeServer;
class CTreeKind;

class IPlaceControlBar {
public:
    // Opens (or shows) the room of the server; `table` 0xFFFF and `chair` 255 mean any.
    virtual BOOL EnterServer(CTreeServer* server, CTreeKind* kind, WORD table, BYTE chair) = 0;
    // Starts a program of the program folder with an argument text (the lobby's one way to start one).
    virtual BOOL RunProgram(LPCSTR path, LPCSTR arguments) = 0;
    // Starts the stand-alone program of a kind with the game token the log-on server sent.
    virtual BOOL RunGameProgram(CTreeServer* server, CTreeKind* kind, LPCSTR token) = 0;
    // The log-on completed: the bar shows the logged-on user.
    virtual void SetLoggedOn() = 0;
    virtual void StartYixThread() = 0;

protected:
    ~IPlaceControlBar() = default;
};

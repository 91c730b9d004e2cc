#pragma once
// What the core's owned parts (its downloads, props, sinks and user commands) see of the core: the
// frame's windows, the game and its record, the table, the panel and the link. The core is the
// one host; each part keeps its own fields and reaches everything else through this. The panel
// sink and the user commands need more of the core, each through an interface of its own that
// widens this one (a virtual base, since the core is both).

#include "platform/base/Types.h"

#include <string>

class CClientUserInfo;
class CQuilletChat;
class CQuilletProps;
class CUserList;
struct IModuleGameView;
struct IRightView;
struct tagGameInfo;

class IQuilletPartHost {
public:
    // The frame's main window, null before the core's initialisation.
    virtual HWND FrameWindow() const = 0;
    // The module name of the command line, as the frame was started with it.
    virtual const std::string& ModuleName() const = 0;
    virtual void CloseLink() = 0;
    // Asks the main window to close; its close rules decide.
    virtual void CloseFrameWindow() = 0;
    // A raw channel command to the room: 0 when the link took it.
    virtual int SendCmd(BYTE command, const void* data, int length) = 0;
    // The table's users.
    virtual CUserList& UserList() = 0;
    // While the room gives out seats, the table's names stay hidden.
    virtual BOOL IsAutoSeatMode() const = 0;
    // The local user's record, once the room has sent it; null before.
    virtual CClientUserInfo* LocalUser() = 0;
    virtual WORD LocalUserIndex() const = 0;
    // The game's view, its record after the core's corrections, and its window.
    virtual IModuleGameView* View() const = 0;
    virtual const tagGameInfo& GameInfo() const = 0;
    virtual HWND GameWindow() const = 0;
    // The panel the core drives: the built-in one or the game's own; null without one.
    virtual IRightView* RightView() const = 0;
    // Whether the props client is recent enough for props at all.
    virtual BOOL ArePropsEnabled() const = 0;
    // A web page in the desktop's browser, maximised; above 32 when it opened, 0 for null.
    virtual int OpenWebPage(const char* url) = 0;
    // The frame window's timers the parts run on.
    virtual BOOL SetGameTimer(UINT id, UINT ms) = 0;
    virtual BOOL KillGameTimer(UINT id) = 0;
    // A sound file, with the core's sound switch and device.
    virtual BOOL PlaySound(const char* file, BOOL async, BOOL loop) = 0;
    // A user of the table by name, 0xFFFF when none.
    virtual WORD FindUserIndexByName(const char* name) = 0;
    // A game message to the room ([sub][data]); refused, never cut, when too long.
    virtual BOOL SendGameMessage(BYTE sub, const void* data, int length) = 0;
    // Allows or denies one looker-on of the local player, or every one (0xFFFF).
    virtual void SetUserLookon(WORD userIndex, BOOL allow) = 0;
    // The switches of the game's settings: flashing, and the LookonFlag bits with their result.
    virtual BOOL IsFlashEnabled() const = 0;
    virtual int LookonFlag() const = 0;
    virtual BOOL LookonAllowed() const = 0;
    virtual const char* LocalUserName() const = 0;
    // The core's other parts.
    virtual CQuilletProps& Props() = 0;
    virtual CQuilletChat& Chat() = 0;

protected:
    ~IQuilletPartHost() = default;
};

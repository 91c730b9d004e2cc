#pragma once
// The seat avatar as a game module drives it: a table of plain functions in slot order, each
// taking the object first, like the frame's other plug-in interfaces. The frame makes one per
// chair and hands it to the game with IModuleGameViewVtbl::AttachSeatAvatar; the game answers the
// window where it shows, and the frame keeps the object until its dialog ends.

#include "platform/base/Types.h"

struct IAvatarImageEvent;

struct IAvatarImageEventVtbl {
    // Takes the picture's background from the game's painting device and repaints it.
    void (*Draw)(IAvatarImageEvent* self, HDC dc);
    // The away picture on or off; returns the state (0 when the picture's window is gone).
    int (*SetAway)(IAvatarImageEvent* self, BOOL away);
    BOOL (*IsAway)(IAvatarImageEvent* self);
    // Plays the prop's picture, then the avatar again; FALSE without a window or a picture.
    BOOL (*ShowPropertyAvatar)(IAvatarImageEvent* self, int propId, int unused);
    // The forced-transformation picture of prop 1042 to 1046 on or off.
    int (*ShowForcedAvatar)(IAvatarImageEvent* self, BOOL on, int sex, int number, int propId);
    // The destructor's place: the frame owns the object, so a game's call does nothing.
    void (*Reserved5)(IAvatarImageEvent* self);
};

struct IAvatarImageEvent {
    const IAvatarImageEventVtbl* vtbl;
};

// The panel hears the mouse on a seat avatar: seat position, message and its values.
class IMouseEventSink {
public:
    virtual int OnMouseEvent(int position, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IMouseEventSink() = default;
};

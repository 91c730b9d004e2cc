#pragma once
// The owner of an avatar picture hears every mouse message the picture gets, before the picture's
// own handling: the avatar pane, the frame's seat avatars and its user card.

#include "platform/base/Types.h"

class IMouseEventHook {
public:
    virtual int OnMouseEvent(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IMouseEventHook() = default;
};

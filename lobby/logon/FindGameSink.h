#pragma once
// The owner of the game search's drop-down hears the kind the player chose: the lobby view.

#include "platform/base/Types.h"

class IFindGameSink {
public:
    virtual void OnFindGameSelect(DWORD kindID) = 0;

protected:
    ~IFindGameSink() = default;
};

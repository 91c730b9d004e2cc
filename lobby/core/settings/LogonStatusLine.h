#pragma once
// The status line of the log-on window, which the settings object writes when a log-on succeeded.

#include "lobby/core/settings/LobbyStrings.h"
#include "platform/base/Types.h"

class ILogonStatusLine {
public:
    virtual void SetStatusText(LPCSTR text) = 0;

protected:
    ~ILogonStatusLine() = default;
};

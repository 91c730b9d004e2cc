#pragma once
// The status line of the log-on window, which the settings object writes when a log-on succeeded.

#include "platform/base/Types.h"

// "正在获取游戏列表信息..."
constexpr UINT IDS_GETTING_GAME_LIST = 57362;

class ILogonStatusLine {
public:
    virtual void SetStatusText(LPCSTR text) = 0;

protected:
    ~ILogonStatusLine() = default;
};

#pragma once
// A game token for a kind played with its own program, asked with the log-on password.

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class CMissionGetOpenPlatformUserToken : public CMissionBase {
public:
    CMissionGetOpenPlatformUserToken(ISocketLine* link, const CMD_LS_GetToken& request)
        : CMissionBase(link), m_Request(request) {}
    int Execute() override;
    std::string GetTitle() const override { return "获取游戏令牌"; }

private:
    CMD_LS_GetToken m_Request;
};

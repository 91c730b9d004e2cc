/*
 * Keeps a copy of the portal-account token request while it is queued, so the caller's record need
 * not outlive the call.
 */
#pragma once
// A game token, asked with the portal account.

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class CMissionGetOpenPlatformUserTokenQuisp : public CMissionBase {
public:
    CMissionGetOpenPlatformUserTokenQuisp(ISocketLine* link, const CMD_LS_GetTokenQuisp& request)
        : CMissionBase(link), m_Request(request) {}
    int Execute() override;
    std::string GetTitle() const override { return "获取游戏令牌"; }

private:
    CMD_LS_GetTokenQuisp m_Request;
};

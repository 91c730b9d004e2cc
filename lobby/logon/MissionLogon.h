#pragma once
// The log-on request of the log-on window's current log-on type.

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class ILogonWindow;

class CMissionLogon : public CMissionBase {
public:
    CMissionLogon(ISocketLine* link, ILogonWindow* logonWindow)
        : CMissionBase(link), m_pLogonWindow(logonWindow) {}
    int Execute() override;
    std::string GetTitle() const override { return "登录游戏广场"; }

private:
    ILogonWindow* m_pLogonWindow;
};

#pragma once
// A change of the own user's face, signature or password; the version is filled in when sent.

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/MissionBase.h"

class CMissionChangeInfo : public CMissionBase {
public:
    CMissionChangeInfo(ISocketLine* link, const CMD_LS_ChangeInfo& request)
        : CMissionBase(link), m_Request(request) {}
    int Execute() override;
    std::string GetTitle() const override { return "修改个人资料"; }

private:
    CMD_LS_ChangeInfo m_Request;
};

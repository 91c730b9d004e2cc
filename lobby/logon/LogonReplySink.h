#pragma once
// What the dispatcher of the log-on link hands on: each reply of the log-on server, decoded and
// checked. Besides the data for the view, the replies the link itself acts on.

#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonDataSink.h"
#include "platform/base/Types.h"

#include <string>

class ILogonReplySink : public ILogonDataSink {
public:
    // Main 100.
    virtual void OnLogonResult(const tagLogonResult& result) = 0;
    virtual void OnPswCard(const tagPswCardChallenge& challenge) = 0;
    virtual void OnRegText(const std::string& text) = 0;

    // Main 101: LS_SUB_LIST_FLAGS, the value in the third command byte.
    virtual void OnListFlags(BYTE flags) = 0;

    // Main 200 (the subs that come on a log-on link).
    virtual void OnSysMessage(const tagSysMessage& message) = 0;
    virtual void OnActionBox(const tagActionBox& box) = 0;
    virtual void OnSysWeb(const tagWebOpenInfo& info) = 0;
    virtual void OnSysQuestion(const tagSysQuestion& question) = 0;
    // LS_SUB_MSGBOX (withCountdown false) and LS_SUB_MSGBOX_EX.
    virtual void OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) = 0;

    // Main 201.
    virtual void OnUpdateNotice(const tagUpdateNotice& notice) = 0;

protected:
    ~ILogonReplySink() = default;
};

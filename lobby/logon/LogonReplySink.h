#pragma once
// What the dispatcher of the log-on link hands on: each reply of the log-on server, decoded and
// checked. The records given are sealed (every text zero-ended within its field).

#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonRecords.h"
#include "platform/base/Types.h"

#include <vector>

class ILogonReplySink {
public:
    // Main 100.
    virtual void OnLogonResult(const tagLogonResult& result) = 0;
    virtual void OnToken(BYTE subCmdID, const tagTokenReply& token) = 0;
    virtual void OnPswCard(const std::string& challenge) = 0;
    virtual void OnRegText(const std::string& text) = 0;
    virtual void OnUserExtra(const CMD_LS_UserExtra& extra) = 0;

    // Main 101. The flag is the packet's third command byte (0 on the last packet of a list).
    virtual void OnListType(const std::vector<CMD_LS_TypeItem>& types) = 0;
    virtual void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types) = 0;
    // LS_SUB_LIST_KIND, _KIND_HALL, _KIND_QUIET and _KIND_PROGRAM.
    virtual void OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds) = 0;
    // LS_SUB_LIST_STATION and LS_SUB_LIST_SUBSTATION.
    virtual void OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations) = 0;
    virtual void OnListServer(BYTE flag, const std::vector<CMD_LS_ServerItem>& servers) = 0;
    virtual void OnListServerEx(BYTE flag, const std::vector<CMD_LS_ServerItemEx>& servers) = 0;
    virtual void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers) = 0;
    virtual void OnListWeb(const std::vector<CMD_LS_WebItem>& webs) = 0;
    // LS_SUB_LIST_KIND_ONLINE, _SERVER_ONLINE, _STATION_ONLINE and _SUBSTATION_ONLINE.
    virtual void OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts) = 0;
    virtual void OnListFlags(BYTE flags) = 0;

    // Main 102.
    virtual void OnLinkInfo(const CMD_LS_LinkInfo& info) = 0;
    virtual void OnInfoChanged(const CMD_LS_InfoChanged& info) = 0;
    virtual void OnUserValue(const CMD_LS_UserValue& value) = 0;
    virtual void OnExitAd(DWORD exitAd) = 0;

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

#pragma once
// The replies of the log-on server that only carry data for the lobby view to keep: the game list,
// the own user's data and the game tokens. The link hands them on unchanged; the records given are
// sealed (every text zero-ended within its field).

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/LogonCodec.h"
#include "platform/base/Types.h"

#include <vector>

class ILogonDataSink {
public:
    // Main 100.
    virtual void OnToken(BYTE subCmdID, const tagTokenReply& token) = 0;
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

    // Main 102.
    virtual void OnLinkInfo(const CMD_LS_LinkInfo& info) = 0;
    virtual void OnInfoChanged(const CMD_LS_InfoChanged& info) = 0;
    virtual void OnUserValue(const CMD_LS_UserValue& value) = 0;
    virtual void OnExitAd(DWORD exitAd) = 0;

protected:
    ~ILogonDataSink() = default;
};

/*
 * Splits each packet from the log-on server into command bytes and payload, has CLogonCodec turn
 * the payload into a checked record, and passes that record to m_Sink in the same call.
 * OnSocketRead picks a handler by main command, and the handler picks decoder and sink method by
 * sub command. The handlers store nothing between packets, so putting together a list sent in
 * several packets is left to the sink. FALSE means that a known reply was too short to decode;
 * commands with no case here return TRUE and are dropped.
 */
#include "lobby/logon/LogonDispatcher.h"

#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonReplySink.h"

namespace {

// Hands a decoded reply to the sink; a reply that failed its length test fails the handler.
template <typename Decoded, typename Hand> BOOL Deliver(const Decoded& decoded, Hand hand) {
    // The sink is not called at all for a rejected reply, so it never sees a half-filled record.
    if (!decoded) {
        return FALSE;
    }
    // The record lives in a temporary of the caller's return statement and is passed by reference.
    // It is gone once the handler returns, so a sink that needs it later must copy it.
    hand(*decoded);
    return TRUE;
}

} // namespace

BOOL CLogonDispatcher::OnSocketRead(DWORD command, const void* data, WORD size) {
    // The command packs three bytes, lowest first: 0x00010365 gives main 0x65 (101, the game
    // list), sub 3 and flag 1. The top byte is ignored.
    const WORD mainCmdID = static_cast<WORD>(command & 0xFF);
    const BYTE subCmdID = static_cast<WORD>((command >> 8) & 0xFF);
    const BYTE flag = static_cast<BYTE>((command >> 16) & 0xFF);
    switch (mainCmdID) {
    case LS_MAIN_LOGON:
        return OnLogonLink(subCmdID, data, size);
    case LS_MAIN_SERVER_LIST:
        return OnServerList(subCmdID, flag, data, size);
    case LS_MAIN_USER_INFO:
        return OnUserInfo(subCmdID, data, size);
    case LS_MAIN_SYSTEM:
        return OnSystemMessage(subCmdID, data, size);
    case LS_MAIN_UPDATE:
        return OnUpdateNotice(subCmdID, data, size);
    default:
        return TRUE; // 202 and every unlisted main: not the log-on link's business
    }
}

BOOL CLogonDispatcher::OnLogonLink(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case LS_SUB_LOGON_SUCCESS:
    case LS_SUB_LOGON_SUCCESS_KEY:
    case LS_SUB_LOGON_SUCCESS_QUISP:
        // The sub command tells the decoder which of the three replies it has. It also travels
        // inside the result as wSubCmdID, so the sink call needs no extra argument.
        return Deliver(CLogonCodec::DecodeLogonResult(subCmdID, data, size),
                       [this](const auto& value) { m_Sink.OnLogonResult(value); });
    case LS_SUB_TOKEN:
    case LS_SUB_TOKEN_QUISP:
        // tagTokenReply has no field for its kind, so the sub command goes to the sink beside it.
        return Deliver(CLogonCodec::DecodeToken(subCmdID, data, size),
                       [this, subCmdID](const auto& value) { m_Sink.OnToken(subCmdID, value); });
    case LS_SUB_PSWCARD:
        // This decoder returns a plain value instead of an optional, so a challenge of any length
        // reaches the sink and the handler cannot fail.
        m_Sink.OnPswCard(CLogonCodec::DecodePswCard(data, size));
        return TRUE;
    case LS_SUB_REG_TEXT:
        return Deliver(CLogonCodec::DecodeRegText(data, size),
                       [this](const auto& value) { m_Sink.OnRegText(value); });
    case LS_SUB_USER_EXTRA:
        return Deliver(CLogonCodec::DecodeUserExtra(data, size),
                       [this](const auto& value) { m_Sink.OnUserExtra(value); });
    default:
        return TRUE;
    }
}

// DecodeRecords takes as many whole records as fit and drops a trailing partial one: 250 bytes of
// 100-byte records give two. An empty or null payload gives an empty vector, which still goes to
// the sink with TRUE. The flag is passed on just for kinds, servers and the flags notice.
BOOL CLogonDispatcher::OnServerList(BYTE subCmdID, BYTE flag, const void* data, WORD size) {
    switch (subCmdID) {
    case LS_SUB_LIST_TYPE:
        m_Sink.OnListType(CLogonCodec::DecodeRecords<CMD_LS_TypeItem>(data, size));
        return TRUE;
    case LS_SUB_LIST_TYPE_EX:
        m_Sink.OnListTypeEx(CLogonCodec::DecodeRecords<CMD_LS_TypeItemEx>(data, size));
        return TRUE;
    case LS_SUB_LIST_KIND:
    case LS_SUB_LIST_KIND_HALL:
    case LS_SUB_LIST_KIND_QUIET:
    case LS_SUB_LIST_KIND_PROGRAM:
        // Four subs share one record layout, so the sub command is what tells the sink which kind
        // list it received.
        m_Sink.OnListKind(subCmdID, flag, CLogonCodec::DecodeRecords<CMD_LS_KindItem>(data, size));
        return TRUE;
    case LS_SUB_LIST_STATION:
    case LS_SUB_LIST_SUBSTATION:
        m_Sink.OnListStation(subCmdID, CLogonCodec::DecodeRecords<CMD_LS_StationItem>(data, size));
        return TRUE;
    case LS_SUB_LIST_SERVER:
        m_Sink.OnListServer(flag, CLogonCodec::DecodeRecords<CMD_LS_ServerItem>(data, size));
        return TRUE;
    case LS_SUB_LIST_SERVER_EX:
        m_Sink.OnListServerEx(flag, CLogonCodec::DecodeRecords<CMD_LS_ServerItemEx>(data, size));
        return TRUE;
    case LS_SUB_LIST_SUBSTATION_SERVER:
        m_Sink.OnListSubStationServer(CLogonCodec::DecodeRecords<CMD_LS_SubStationServerItem>(data, size));
        return TRUE;
    case LS_SUB_LIST_WEB:
        m_Sink.OnListWeb(CLogonCodec::DecodeRecords<CMD_LS_WebItem>(data, size));
        return TRUE;
    case LS_SUB_LIST_KIND_ONLINE:
    case LS_SUB_LIST_SERVER_ONLINE:
    case LS_SUB_LIST_STATION_ONLINE:
        m_Sink.OnListOnline(subCmdID, CLogonCodec::DecodeRecords<CMD_LS_OnlineCount>(data, size));
        return TRUE;
    case LS_SUB_LIST_SUBSTATION_ONLINE: {
        // One record, not a list.
        auto counts = CLogonCodec::DecodeRecords<CMD_LS_OnlineCount>(data, size);
        // This test must come before resize, which would otherwise grow an empty vector to one
        // zeroed record and report a count that was never received.
        if (counts.empty()) {
            return FALSE;
        }
        counts.resize(1);
        m_Sink.OnListOnline(subCmdID, counts);
        return TRUE;
    }
    case LS_SUB_LIST_FLAGS:
        // The third command byte is the whole message here; the payload is not looked at.
        m_Sink.OnListFlags(flag);
        return TRUE;
    default:
        return TRUE;
    }
}

BOOL CLogonDispatcher::OnUserInfo(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case LS_SUB_LINK_INFO:
        return Deliver(CLogonCodec::DecodeLinkInfo(data, size),
                       [this](const auto& value) { m_Sink.OnLinkInfo(value); });
    case LS_SUB_INFO_CHANGED:
        return Deliver(CLogonCodec::DecodeInfoChanged(data, size),
                       [this](const auto& value) { m_Sink.OnInfoChanged(value); });
    case LS_SUB_USER_VALUE:
        return Deliver(CLogonCodec::DecodeUserValue(data, size),
                       [this](const auto& value) { m_Sink.OnUserValue(value); });
    case LS_SUB_EXIT_AD:
        // Only the number is handed on, not the record around it.
        return Deliver(CLogonCodec::DecodeExitAd(data, size),
                       [this](const auto& value) { m_Sink.OnExitAd(value.dwExitAd); });
    default:
        return TRUE;
    }
}

BOOL CLogonDispatcher::OnSystemMessage(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case LS_SUB_SYS_MESSAGE:
        return Deliver(CLogonCodec::DecodeSysMessage(data, size),
                       [this](const auto& value) { m_Sink.OnSysMessage(value); });
    case LS_SUB_SYS_ACTION_BOX:
        return Deliver(CLogonCodec::DecodeActionBox(data, size),
                       [this](const auto& value) { m_Sink.OnActionBox(value); });
    case LS_SUB_SYS_WEB:
        return Deliver(CLogonCodec::DecodeSysWeb(data, size),
                       [this](const auto& value) { m_Sink.OnSysWeb(value); });
    case LS_SUB_SYS_QUESTION:
        return Deliver(CLogonCodec::DecodeSysQuestion(data, size),
                       [this](const auto& value) { m_Sink.OnSysQuestion(value); });
    case LS_SUB_MSGBOX:
    case LS_SUB_MSGBOX_EX: {
        // Both subs decode to CMD_LS_MessageBoxEx, with missing bytes as zeros, so the record
        // alone does not show whether a countdown was sent. The decoder and the sink are both
        // told.
        const bool withCountdown = subCmdID == LS_SUB_MSGBOX_EX;
        return Deliver(
            CLogonCodec::DecodeMessageBox(data, size, withCountdown),
            [this, withCountdown](const auto& value) { m_Sink.OnMessageBox(value, withCountdown); });
    }
    default:
        return TRUE; // the game-room subs 3, 5 and 6 never come on a log-on link
    }
}

BOOL CLogonDispatcher::OnUpdateNotice(BYTE subCmdID, const void* data, WORD size) {
    // Other subs are turned away before decoding, so their length can't make the handler fail.
    if (subCmdID != LS_SUB_UPDATE_NOTICE) {
        return TRUE;
    }
    return Deliver(CLogonCodec::DecodeUpdateNotice(data, size),
                   [this](const auto& value) { m_Sink.OnUpdateNotice(value); });
}

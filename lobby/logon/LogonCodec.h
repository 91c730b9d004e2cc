#pragma once
// Encoders of the requests the lobby sends to a log-on server and decoders of the replies it
// receives. Every decoder checks the packet length first and never reads past the packet's end;
// the texts it hands on are cut at their field's end and always zero-ended.

#include "lobby/core/wire/LogonRecords.h"
#include "platform/base/Types.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A log-on result of any of the three success replies.
struct tagLogonResult {
    WORD wSubCmdID; // LS_SUB_LOGON_SUCCESS, _KEY or _QUISP
    DWORD dwUserID;
    WORD wFaceID;
    BYTE cbSex;
    char szAccount[32];
    char szPassword[16];     // the server's key (LS_SUB_LOGON_SUCCESS_KEY only)
    char szQuispAccount[64]; // LS_SUB_LOGON_SUCCESS_QUISP only
    char szEmail[32];
    char szProvince[16];
    char szCity[16];
    char szDistrict[16];
    DWORD dwClientIP;
};

// A game token (LS_SUB_TOKEN or LS_SUB_TOKEN_QUISP).
struct tagTokenReply {
    DWORD dwUserID;
    std::string strToken;
};

// A password-card challenge (LS_SUB_PSWCARD): the text shown to the player, and the first 32 bytes
// of the reply as received (zero-filled), which the answer hands back unchanged.
struct tagPswCardChallenge {
    std::string strText;
    std::array<char, 32> Received;
};

struct tagSysMessage {
    BYTE cbCloseLink;
    BYTE cbFlags;
    std::string strText;
};

struct tagActionEntry {
    DWORD dwAnswerID;
    BYTE cbAction;
    std::string strAddress;
};

struct tagActionBox {
    BYTE cbCloseLink;
    DWORD dwStyle;
    std::string strText;
    std::vector<tagActionEntry> Entries; // up to the first entry that does not fit the packet
};

struct tagTimedMessage {
    BYTE cbSeconds;
    BYTE cbCloseLink;
    BYTE cbFlags;
    std::string strText;
};

struct tagSysQuestion {
    DWORD dwKey1;
    DWORD dwKey2;
    std::string strText;
};

struct tagUpdateNotice {
    BYTE cbAsk;
    BYTE cbType;
    BYTE cbFlag;
    std::string strFirstText;
    std::string strVersion; // at most 259 bytes
    std::string strAddress; // at most 1023 bytes
};

class CLogonCodec {
public:
    // ---- Requests; every byte that no field fills is zero ----
    static CMD_LS_LogonAccount EncodeLogonAccount(LPCSTR account, LPCSTR password,
                                                  const tagMachineIdentity& mi, const tagClientVersion& cv);
    static CMD_LS_LogonGameID EncodeLogonGameID(DWORD gameID, LPCSTR password, const tagMachineIdentity& mi,
                                                const tagClientVersion& cv);
    static CMD_LS_LogonQuisp EncodeLogonQuisp(LPCSTR account, LPCSTR password, const tagMachineIdentity& mi,
                                              const tagClientVersion& cv);
    static CMD_LS_LogonWeb EncodeLogonWeb(LPCSTR returnUrl, const tagMachineIdentity& mi,
                                          const tagClientVersion& cv);
    static CMD_LS_LogonCmdLine EncodeLogonCmdLine(LPCSTR ticket, const tagMachineIdentity& mi,
                                                  const tagClientVersion& cv);
    static CMD_LS_LogonMobile EncodeLogonMobile(LPCSTR mobile, LPCSTR password, const tagMachineIdentity& mi,
                                                const tagClientVersion& cv);
    static CMD_LS_LogonOpen EncodeLogonOpen(LPCSTR code, const tagMachineIdentity& mi,
                                            const tagClientVersion& cv);
    static CMD_LS_GetToken EncodeGetToken(DWORD userID, LPCSTR password);
    static CMD_LS_GetTokenQuisp EncodeGetTokenQuisp(DWORD userID, LPCSTR quispAccount);
    static CMD_LS_PswCardAnswer EncodePswCardAnswer(const std::array<char, 32>& challenge, LPCSTR answer);
    static CMD_LS_EditionReport EncodeEditionReport(DWORD userID, DWORD seconds,
                                                    const tagMachineIdentity& mi);
    static CMD_LS_GetServer EncodeGetServer(DWORD typeID, DWORD kindID, const tagClientVersion& cv);
    static CMD_LS_GetOnline EncodeGetOnline(DWORD typeID, DWORD kindID, const tagClientVersion& cv);
    // Keeps at most 50 entries; the bytes to send are ExpandedKindsSize(record).
    static CMD_LS_ExpandedKinds EncodeExpandedKinds(const std::vector<tagExpandedServer>& servers);
    static WORD ExpandedKindsSize(const CMD_LS_ExpandedKinds& record);
    static CMD_LS_GetSubStation EncodeGetSubStation(DWORD subStationID, const tagClientVersion& cv);
    static CMD_LS_ChangeInfo EncodeChangeInfo(DWORD userID, LPCSTR account, LPCSTR password,
                                              LPCSTR newPassword, LPCSTR signature, WORD faceID);
    static CMD_LS_SysAnswer EncodeSysAnswer(DWORD key1, DWORD key2, BOOL yes);
    static CMD_LS_MsgBoxAnswer EncodeMsgBoxAnswer(DWORD key1, DWORD key2, BYTE button);
    static CMD_LS_ReportModule EncodeReportModule(DWORD value1, DWORD value2);

    // ---- Replies of main 100 ----
    static std::optional<tagLogonResult> DecodeLogonResult(WORD subCmdID, const void* data, WORD size);
    static std::optional<tagTokenReply> DecodeToken(WORD subCmdID, const void* data, WORD size);
    // The challenge text at most 31 bytes long, and its 32 bytes; never past the packet's end.
    static tagPswCardChallenge DecodePswCard(const void* data, WORD size);
    static std::optional<std::string> DecodeRegText(const void* data, WORD size);
    static std::optional<CMD_LS_UserExtra> DecodeUserExtra(const void* data, WORD size);

    // ---- Game list: the whole records of one size that the packet holds, texts sealed ----
    template <typename T> static std::vector<T> DecodeRecords(const void* data, WORD size);

    // ---- Replies of main 102 ----
    static std::optional<CMD_LS_LinkInfo> DecodeLinkInfo(const void* data, WORD size);
    static std::optional<CMD_LS_InfoChanged> DecodeInfoChanged(const void* data, WORD size);
    static std::optional<CMD_LS_UserValue> DecodeUserValue(const void* data, WORD size);
    static std::optional<CMD_LS_ExitAd> DecodeExitAd(const void* data, WORD size);

    // ---- Main 200 ----
    static std::optional<tagSysMessage> DecodeSysMessage(const void* data, WORD size);
    static std::optional<tagActionBox> DecodeActionBox(const void* data, WORD size);
    static std::optional<tagTimedMessage> DecodeTimedMessage(const void* data, WORD size);
    static std::optional<tagWebOpenInfo> DecodeSysWeb(const void* data, WORD size);
    static std::optional<CMD_LS_SysDialog> DecodeSysDialog(const void* data, WORD size);
    static std::optional<tagSysQuestion> DecodeSysQuestion(const void* data, WORD size);
    // LS_SUB_MSGBOX (countdown false) and LS_SUB_MSGBOX_EX / LS_SUB_ROOM_MSGBOX_EX (countdown true):
    // a shorter record is completed with zeros; the button count is kept within 0..10.
    static std::optional<CMD_LS_MessageBoxEx> DecodeMessageBox(const void* data, WORD size,
                                                               bool withCountdown);

    // ---- Main 201 ----
    static std::optional<tagUpdateNotice> DecodeUpdateNotice(const void* data, WORD size);

    // Zero-ends every text field of a received record in place.
    static void Seal(CMD_LS_TypeItem& r);
    static void Seal(CMD_LS_TypeItemEx& r);
    static void Seal(CMD_LS_KindItem& r);
    static void Seal(CMD_LS_StationItem& r);
    static void Seal(CMD_LS_ServerItem& r);
    static void Seal(CMD_LS_ServerItemEx& r);
    static void Seal(CMD_LS_SubStationServerItem& r);
    static void Seal(CMD_LS_WebItem& r);
    static void Seal(CMD_LS_OnlineCount&) {}
    static void Seal(CMD_LS_InfoChanged& r);
    static void Seal(tagWebOpenInfo& r);
    static void Seal(CMD_LS_MessageBox& r);
};

template <typename T> std::vector<T> CLogonCodec::DecodeRecords(const void* data, WORD size) {
    const std::size_t count = data != nullptr ? size / sizeof(T) : 0;
    std::vector<T> records(count);
    if (count != 0) {
        std::memcpy(records.data(), data, count * sizeof(T));
    }
    for (T& record : records) {
        Seal(record);
    }
    return records;
}

#pragma once
// Encoders of the records the room sends to its game server and decoders of the records it
// receives. Every decoder checks the length first and never reads past the record's end; the texts
// it hands on are cut at their field's end, never inside a double-byte character, and zero-ended.

#include "lobby/core/options/GameRuleOption.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/room/RoomRecords.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Types.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// A player search result (GR_SUB_FIND_USER_RESULT).
struct tagFindUserResult {
    DWORD dwUserID = 0;
    WORD wFace = 0;
    BYTE cbAttribute[2]{};
    std::string strName; // at most 31 bytes
    std::string strText; // at most 31 bytes
    std::string strUnderWrite;
    std::string strArea[3]; // region, province, city
    std::string strAvatarUrl;
    LONG lAvatarParam = 0;
    std::vector<std::array<BYTE, GR_FIND_ROOM_ROW>> Rooms; // only when the tail is whole rows
};

// A prop list of either form: the bytes as received and the number of entries.
struct tagPropList {
    BYTE cbSubCmdID = 0; // GR_SUB_PROP_LIST or GR_SUB_PROP_LIST_EX
    std::vector<BYTE> Bytes;
    int nCount = 0;
};

// A short packet of the older family as the room sends it: the command byte and its payload.
struct tagOldPacket {
    BYTE cbCommand = 0;
    std::vector<BYTE> Payload;
};

// GR_OLD_FRAME_VERSION as a command packet: what the servers read of the frame's short packet 129.
struct tagFrameVersionPacket {
    BYTE cbMain = 0;
    BYTE cbSub = 0;
    BYTE cbFlag = 0;
    std::vector<BYTE> Payload;
};

class CRoomCodec {
public:
    // ---- Main 150 ----
    static CMD_GR_Logon EncodeLogon(DWORD userID, LPCSTR password, const DWORD gameVersion[2], DWORD sendIdle,
                                    const tagMachineIdentity& mi, const tagClientVersion& cv);
    static CMD_GR_LogonToken EncodeLogonToken(DWORD userID, LPCSTR token, const DWORD gameVersion[2],
                                              DWORD sendIdle, const tagMachineIdentity& mi,
                                              const tagClientVersion& cv);
    // Only when both password-card texts are given.
    static std::optional<CMD_GR_LogonExtra> EncodeLogonExtra(LPCSTR card1, LPCSTR card2);

    // ---- Main 151 ----
    static CMD_GR_SeatFilter EncodeSeatFilter(const tagRuleOptions& rules);
    // The rule length is clamped to GR_ROOM_RULE_MAX.
    static std::optional<CMD_GR_RoomInfo> DecodeRoomInfo(const void* data, WORD size);
    // The whole records of one size the packet holds.
    template <typename T> static std::vector<T> DecodeRecords(const void* data, WORD size);

    // ---- Main 152, received ----
    // The user of a user-enter record; null when the record fails its checks.
    static std::optional<CUserItem> DecodeUserEnter(const void* data, WORD size);
    // The same into a record as a new CUserItem stands; false, with the record partly written,
    // when the record fails its checks.
    static bool DecodeUserEnter(const void* data, WORD size, CUserItem& user);
    static std::optional<tagFindUserResult> DecodeFindUserResult(const void* data, WORD size);
    // The score bytes of GR_SUB_USER_SCORE: exactly 5 + n bytes.
    static std::optional<std::vector<BYTE>> DecodeUserScore(const void* data, WORD size, DWORD* userID);
    // A fixed record of at least `least` bytes (sizeof(T) when 0); a shorter record is completed with zeros.
    template <typename T> static std::optional<T> DecodeFixed(const void* data, WORD size, WORD least = 0);
    // The glory fields of GR_SUB_USER_MEMBER (or of item 40) into the user, with the name colours.
    static void ApplyMember(CUserItem& user, const CMD_GR_UserMember& member);

    // ---- Main 152, sent ----
    static CMD_GR_FindUser EncodeFindUser(LONG value, LPCSTR name);
    // The bytes to send are SitDownSize(record).
    static CMD_GR_SitDown EncodeSitDown(WORD netDelay, WORD tableID, BYTE chairID, LPCSTR password);
    static WORD SitDownSize(const CMD_GR_SitDown& record) {
        return static_cast<WORD>(6 + record.cbPasswordLength);
    }
    static CMD_GR_LookOn EncodeLookOn(WORD netDelay, WORD tableID, BYTE chairID, LPCSTR carriedPassword);
    static CMD_GR_SeatRequest EncodeSeatRequest(WORD tableID, BYTE chairID);
    static CMD_GR_SeatForUser EncodeSeatForUser(LONG value, WORD tableID, BYTE chairID);
    static CMD_GR_VoipInvite EncodeVoipInvite(DWORD ownID, DWORD partnerID);
    static CMD_GR_VoipCancel EncodeVoipCancel(DWORD ownID, DWORD partnerID);
    static CMD_GR_VoipAnswer EncodeVoipAnswer(DWORD ownID, DWORD partnerID, BOOL accept);
    static CMD_GR_VoipReady EncodeVoipReady(DWORD ownID, LPCSTR voiceAccount, DWORD partnerID, BYTE flag);
    // The hang-up always asks the other end to end the call (byte 8 is 1).
    static CMD_GR_VoipHangUp EncodeVoipHangUp(DWORD ownID, DWORD partnerID);
    static CMD_GR_VerifyCodeReply EncodeVerifyCodeReply(LPCSTR code);
    static CMD_GR_VerifyCode2Reply EncodeVerifyCode2Reply(LPCSTR code, DWORD key);

    // ---- Main 153 ----
    static std::optional<CMD_GR_GoldTable> DecodeGoldTable(const void* data, WORD size);

    // ---- Main 154 ----
    // A list of 0 bytes, or of at least one whole entry.
    static std::optional<tagPropList> DecodePropList(BYTE subCmdID, const void* data, WORD size);
    // Head and text of GR_SUB_PROP_AVATAR / _ANIMATION; the text at most 63 bytes.
    static std::optional<CMD_GR_PropAvatarHead> DecodePropAvatar(const void* data, WORD size,
                                                                 std::string* text);
    static std::optional<CMD_GR_PropQuestion> DecodePropQuestion(const void* data, WORD size);
    static CMD_GR_PropUse EncodePropUse(DWORD propID, DWORD targetID, int value1, int value2,
                                        const BYTE* block50);
    static CMD_GR_PropCheckReply EncodePropCheckReply(DWORD propID, BOOL known);
    static CMD_GR_PropGive EncodePropGive(DWORD propID, DWORD targetID);
    static CMD_GR_PropBuyFor EncodePropBuyFor(DWORD propID, WORD count, BYTE kind, DWORD targetID,
                                              BOOL fromFrame);

    // ---- Mains 200 and 201 as the room reads them ----
    // The update notice with its texts cut to 259, 259 and 511 bytes; the lengths summed without overflow.
    static std::optional<tagUpdateNotice> DecodeRoomUpdateNotice(const void* data, WORD size);

    // ---- The older family ----
    // GR_OLD_ROOM_CHAT: head and the text (at most 1023 bytes, cut at its first zero).
    static std::optional<CMD_GR_RoomChatHead> DecodeRoomChat(const void* data, WORD size, std::string* text);
    // The text of a notice or an administrator record from `offset` to the end or its first zero.
    static std::string TextFrom(const void* data, WORD size, WORD offset, std::size_t most = 4094);
    // The answer to an echo request {1; ...}: the same length, type 2, the bytes between, a 0 byte.
    static std::optional<std::vector<BYTE>> AnswerEcho(const void* data, WORD size);
    // The answer to a ping {2; DWORD; DWORD}: {3; the same two DWORDs}.
    static std::optional<std::vector<BYTE>> AnswerPing(const void* data, WORD size);
    static tagOldPacket EncodeOldUser(BYTE type, const void* data = nullptr, WORD size = 0);
    static tagOldPacket EncodeKick(DWORD userKey, BYTE reason);
    static tagOldPacket EncodeNetCheck(DWORD userKey);
    static tagOldPacket EncodeDelayProbe(DWORD tick);
    static tagOldPacket EncodeDismissGoldTable(WORD tableID);
    // GR_OLD_MSG20 from the frame's payload {BYTE h; h bytes; WORD c; c user indexes; rest}, each index
    // replaced by the user key `key(index)` gives; null when the payload is shorter than its counts
    // say or a user is not in the room.
    template <typename KeyOf>
    static std::optional<tagOldPacket> EncodeMsg20(const void* data, WORD size, KeyOf key);
    // The frame's version packet (command 129) in the form the servers read (RoomCodec.cpp).
    static tagFrameVersionPacket EncodeFrameVersion(const void* data, WORD size);

    // Appends the item's text when it is acceptable for an avatar: an http(s) address or a bare file name.
    static bool IsAcceptableAvatarPath(LPCSTR path);
};

template <typename T> std::vector<T> CRoomCodec::DecodeRecords(const void* data, WORD size) {
    const std::size_t count = data != nullptr ? size / sizeof(T) : 0;
    std::vector<T> records(count);
    if (count != 0) {
        std::memcpy(records.data(), data, count * sizeof(T));
    }
    return records;
}

template <typename T> std::optional<T> CRoomCodec::DecodeFixed(const void* data, WORD size, WORD least) {
    if (least == 0) {
        least = sizeof(T);
    }
    if (data == nullptr || size < least) {
        return std::nullopt;
    }
    T record;
    std::memset(&record, 0, sizeof(record));
    std::memcpy(&record, data, std::min<std::size_t>(size, sizeof(T)));
    return record;
}

template <typename KeyOf>
std::optional<tagOldPacket> CRoomCodec::EncodeMsg20(const void* data, WORD size, KeyOf key) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (bytes == nullptr || size < 1) {
        return std::nullopt;
    }
    const std::size_t head = bytes[0];
    if (size < 1 + head + 2) {
        return std::nullopt;
    }
    const std::size_t count = bytes[1 + head] | bytes[2 + head] << 8;
    if (size < 1 + head + 2 + 2 * count) {
        return std::nullopt;
    }
    tagOldPacket packet{GR_OLD_MSG20, std::vector<BYTE>(bytes, bytes + 3 + head)};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 3 + head + 2 * i;
        const std::optional<DWORD> userKey = key(static_cast<WORD>(bytes[at] | bytes[at + 1] << 8));
        if (!userKey) {
            return std::nullopt;
        }
        for (int shift = 0; shift < 32; shift += 8) {
            packet.Payload.push_back(static_cast<BYTE>(*userKey >> shift));
        }
    }
    packet.Payload.insert(packet.Payload.end(), bytes + 3 + head + 2 * count, bytes + size);
    return packet;
}

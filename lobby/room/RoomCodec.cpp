/*
 * Translates between the room's wire packets and the records the lobby works with. Decoders check
 * the sent lengths against the packet before they read, and give nullopt or false when these do
 * not fit. Packets of variable length start with a fixed head, go on with the texts it counts and
 * end with a chain of typed items, which WalkItems steps through for both users and search
 * results. Encoders mostly start from a zeroed record, so what they do not set goes out as zero.
 * The older family is built byte by byte as a command and its payload. Apart from ApplyMember,
 * which reads the global settings, the results depend on the arguments alone.
 */
#include "lobby/room/RoomCodec.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/WebAddress.h"
#include "platform/base/Gbk.h"
#include "platform/base/ReceivedText.h"

#include <algorithm>
#include <cstring>

namespace {

// memset clears the whole object, padding and the unused ends of text fields included, so no stale
// memory travels in a sent record. T must be a plain record for this.
template <typename T> T Zeroed() {
    T record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

// Lets the encoders take a null text as an empty one and hand a valid pointer to the copying
// functions.
LPCSTR OrEmpty(LPCSTR text) {
    return text != nullptr ? text : "";
}

// A received text into its field: up to its first zero and N - 1 bytes, whole characters only,
// zero-ended. Straight from the record, with no string between: a room of thousands of users decodes
// several texts a user.
template <std::size_t N> void CopyText(char (&field)[N], const BYTE* data, std::size_t size) {
    // One byte of the field is held back for the zero: a 16-byte field takes at most 15 bytes,
    // whatever size says.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(data), std::min(size, N - 1));
    std::size_t whole = 0;
    // Steps by whole characters so that a cut never leaves half of one. With eight two-byte
    // characters and a 16-byte field, length is 15, whole climbs to 14, the next step would reach
    // 16, and 14 bytes are copied.
    while (whole < length) {
        const std::size_t next = whole + (platform::IsGbkLeadByte(data[whole]) ? 2 : 1);
        if (next > length) {
            break;
        }
        whole = next;
    }
    std::memcpy(field, data, whole);
    field[whole] = '\0';
}

// A fixed record with one text field, sealed.
template <typename T, std::size_t N>
std::optional<T> DecodeSealed(const void* data, WORD size, char (T::*field)[N]) {
    // The member pointer carries the field's array size, so one helper serves records with
    // different text fields. A failed decode is handed back as it is, with nothing to seal.
    auto r = CRoomCodec::DecodeFixed<T>(data, size);
    if (r) {
        platform::SealReceivedText((*r).*field);
    }
    return r;
}

// Items follow one another without alignment, so the value is copied out instead of being read
// through a LONG pointer.
LONG ReadLong(const BYTE* at) {
    LONG value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// Walks the items {type, total length, data} from `at` to `end`; false when one does not fit, is
// shorter than three bytes, or fewer than three bytes are left.
template <typename Take> bool WalkItems(const BYTE* data, std::size_t at, std::size_t end, Take take) {
    while (at < end) {
        if (end - at < 3) {
            return false;
        }
        // The length byte counts the type and itself: a total of 6 means four data bytes, which
        // start at at + 2. As a total is at least 3, the walk moves on at each step and must end.
        const std::size_t total = data[at + 1];
        if (total < 3 || total > end - at) {
            return false;
        }
        // Items go to take as they are met, so those ahead of a broken item have already had their
        // effect when the walk returns false. A caller must drop what it was filling.
        take(data[at], total, data + at + 2);
        at += total;
    }
    return true;
}

// Stores one item in the user. An item whose length does not suit its type is skipped without
// failing the record, and so is an unknown type, so further item types do not stop a user from
// being decoded. Lengths are compared as totals: 3 is one data byte, 6 is a LONG, 17 is a text of
// 15 bytes.
void TakeUserItem(CUserItem& user, BYTE type, std::size_t total, const BYTE* item) {
    const std::size_t n = total - 2;
    switch (type) {
    case 4:
        if (total < 130)
            CopyText(user.m_szUnderWrite, item, n);
        break;
    case 6:
        if (total < 34)
            CopyText(user.m_szTitle, item, n);
        break;
    case 27:
        if (total <= 17)
            CopyText(user.m_szArea[2], item, n);
        break;
    case 28:
        if (total <= 17)
            CopyText(user.m_szArea[1], item, n);
        break;
    case 29:
        if (total <= 17)
            CopyText(user.m_szArea[0], item, n);
        break;
    case 30:
        if (total < 130) {
            CopyText(user.m_szAvatarUrl, item, n);
            // Judged after the copy, so the test sees the cut and zero-ended text that is really
            // kept. A refused path is emptied and the rest of the user stays.
            if (!CRoomCodec::IsAcceptableAvatarPath(user.m_szAvatarUrl)) {
                user.m_szAvatarUrl[0] = '\0';
            }
        }
        break;
    case 31:
        if (total == 3)
            user.m_cbAge = item[0];
        break;
    case 32:
        if (total == 6)
            user.m_dwAvatarParam = static_cast<DWORD>(ReadLong(item));
        break;
    case 33:
        if (total == 3)
            user.m_cbHasPhone = item[0];
        break;
    case 34:
        if (total == 3)
            user.m_cbPhoneUser = item[0];
        break;
    case 35:
        if (total <= 17)
            CopyText(user.m_szExtraText, item, n);
        break;
    case 36:
        if (total == 6)
            user.m_dwGlory = static_cast<DWORD>(ReadLong(item));
        break;
    case 37:
        if (total < 34)
            CopyText(user.m_szCustomTitle, item, n);
        break;
    case 40:
        if (total == 22) {
            // The glory fields of GR_SUB_USER_MEMBER, without its user id: item byte 2 is its byte 4.
            CMD_GR_UserMember member{};
            // The item has 22 - 2 = 20 data bytes, so sizeof(member) - 4 must not grow beyond 20
            // or the copy would read past the item.
            std::memcpy(reinterpret_cast<BYTE*>(&member) + 4, item, sizeof(member) - 4);
            CRoomCodec::ApplyMember(user, member);
        }
        break;
    case 41:
        if (total == 6)
            user.m_lExtraValue3 = ReadLong(item);
        break;
    case 42:
        if (total == 3)
            user.m_cbMemberClass = item[0];
        break;
    case 43:
        if (total == 6)
            user.m_lGrowValue = ReadLong(item);
        break;
    case 44:
        if (total == 6)
            user.m_lGrowValueEx = ReadLong(item);
        break;
    case 45:
        if (total == 6)
            user.m_lGrowLevel = ReadLong(item);
        break;
    case 46:
        // Of the 12 data bytes the first four are passed over; the two values are at 4 and 8.
        if (total == 14) {
            user.m_lExtraValue1 = ReadLong(item + 4);
            user.m_lExtraValue2 = ReadLong(item + 8);
        }
        break;
    // 44 data bytes less the four passed over leave 40, which is the most m_lGloryFlags may take
    // from here.
    case 47:
        if (total == 46)
            std::memcpy(user.m_lGloryFlags, item + 4, sizeof(user.m_lGloryFlags));
        break;
    // Only bytes 4 to 7 of the 16 data bytes are used.
    case 48:
        if (total == 18)
            user.m_lGrowRank = ReadLong(item + 4);
        break;
    default:
        break;
    }
}

} // namespace

// ---- Main 150 ----

CMD_GR_Logon CRoomCodec::EncodeLogon(DWORD userID, LPCSTR password, const DWORD gameVersion[2],
                                     DWORD sendIdle, const tagMachineIdentity& mi,
                                     const tagClientVersion& cv) {
    auto r = Zeroed<CMD_GR_Logon>();
    r.dwUserID = userID;
    platform::CopyGbk(r.szPassword, OrEmpty(password));
    r.wVersion = GR_LOGON_VERSION;
    r.dwGameVersion[0] = gameVersion[0];
    r.dwGameVersion[1] = gameVersion[1];
    // The idle time is held to 65535 although the field is a DWORD; a larger value is cut to that
    // instead of wrapping.
    r.dwSendIdleTime = std::min<DWORD>(sendIdle, 0xFFFF);
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

// The counterpart of EncodeLogon with a token in place of the password. The version, the idle
// limit and the machine data are filled the same way, so a change to these belongs in both.
CMD_GR_LogonToken CRoomCodec::EncodeLogonToken(DWORD userID, LPCSTR token, const DWORD gameVersion[2],
                                               DWORD sendIdle, const tagMachineIdentity& mi,
                                               const tagClientVersion& cv) {
    auto r = Zeroed<CMD_GR_LogonToken>();
    r.dwUserID = userID;
    platform::CopyGbk(r.szToken, OrEmpty(token));
    r.wVersion = GR_LOGON_VERSION;
    r.dwGameVersion[0] = gameVersion[0];
    r.dwGameVersion[1] = gameVersion[1];
    r.dwSendIdleTime = std::min<DWORD>(sendIdle, 0xFFFF);
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

std::optional<CMD_GR_LogonExtra> CRoomCodec::EncodeLogonExtra(LPCSTR card1, LPCSTR card2) {
    // Both cards are needed: if either is null or empty there is no packet at all. Past this check
    // the pointers are known to be valid, so they are copied without OrEmpty.
    if (OrEmpty(card1)[0] == 0 || OrEmpty(card2)[0] == 0) {
        return std::nullopt;
    }
    auto r = Zeroed<CMD_GR_LogonExtra>();
    platform::CopyGbk(r.szPasswordCard[0], card1);
    platform::CopyGbk(r.szPasswordCard[1], card2);
    return r;
}

// ---- Main 151 ----

CMD_GR_SeatFilter CRoomCodec::EncodeSeatFilter(const tagRuleOptions& rules) {
    auto r = Zeroed<CMD_GR_SeatFilter>();
    // The record has no flags for the limits, so one that is switched off is sent as the end of
    // its range. The low score is then -2147483647 and the high one 2147483647.
    r.lScoreLow = rules.bLimitScore ? rules.nScoreLow : static_cast<LONG>(0x80000001);
    r.lScoreHigh = rules.bLimitScore ? rules.nScoreHigh : 0x7FFFFFFF;
    // The setting is clamped before it is narrowed to a WORD: -5 becomes 0 and 70000 becomes
    // 65535, the same value as no limit, where a bare cast would turn 70000 into 4464.
    r.wMaxNetDelay =
        rules.bLimitNetDelay ? static_cast<WORD>(std::clamp(rules.nMaxNetDelay, 0, 0xFFFF)) : 0xFFFF;
    r.wMaxFleeRate = rules.bLimitFleeRate ? rules.wEscapeRate : 0xFFFF;
    r.cbRefuseSameIP = static_cast<BYTE>(rules.bLimitSameIP);
    return r;
}

std::optional<CMD_GR_RoomInfo> CRoomCodec::DecodeRoomInfo(const void* data, WORD size) {
    auto r = DecodeFixed<CMD_GR_RoomInfo>(data, size);
    if (r) {
        // A rule length above the maximum is lowered, not refused, so whoever reads the rule by
        // this length stays within the maximum.
        r->cbRuleLength = std::min(r->cbRuleLength, GR_ROOM_RULE_MAX);
    }
    return r;
}

// ---- Main 152 ----

std::optional<CUserItem> CRoomCodec::DecodeUserEnter(const void* data, WORD size) {
    // The user is built inside the optional and filled there, which spares a copy of a large
    // record.
    std::optional<CUserItem> user(std::in_place);
    if (!DecodeUserEnter(data, size, *user)) {
        return std::nullopt;
    }
    return user;
}

// Fills the caller's user directly. Fields whose items are not in the packet keep their old
// values, so it should be given a fresh user. When a later item is broken the result is false with
// the user already partly filled, and he must not be used.
bool CRoomCodec::DecodeUserEnter(const void* data, WORD size, CUserItem& user) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    auto head = DecodeFixed<CMD_GR_UserEnterHead>(data, size);
    // wLength covers the head, the texts and the items; bytes of the packet beyond it are ignored.
    // The name lengths stay below 32 and the score below its buffer size, which the plain memcpy
    // of the score relies on.
    if (!head || head->wLength > size || head->wLength < sizeof(CMD_GR_UserEnterHead) ||
        head->cbNameLength >= 32 || head->cbClubNameLength >= 32 ||
        head->cbScoreLength >= SCORE_BUFFER_SIZE) {
        return false;
    }
    const std::size_t end = head->wLength;
    const std::size_t parts =
        head->cbNameLength + head->cbClubNameLength + head->cbExtraLength + head->cbScoreLength;
    // wLength was found to be at least the head's size, so this subtraction cannot wrap below
    // zero.
    if (end - sizeof(CMD_GR_UserEnterHead) < parts) {
        return false;
    }
    user.m_dwUserID = head->dwUserID;
    user.m_wUserIndex = head->wUserIndex;
    user.m_wIndexHigh = head->wIndexHigh;
    user.m_wFace = head->wFace;
    user.m_wNetDelay = head->wNetDelay;
    user.m_wTableID = head->wTableID;
    user.m_dwClubID = head->dwClubID;
    user.m_dwRight = head->dwRight;
    user.m_cbChairID = head->cbChairID;
    user.m_cbStatus = head->cbStatus;
    user.m_cbGender = head->cbGender;
    user.m_cbMemberLevel = head->cbMemberLevel;
    std::size_t at = sizeof(CMD_GR_UserEnterHead);
    CopyText(user.m_szName, bytes + at, head->cbNameLength);
    // Tested after the copy, so a name that was sent empty, or that starts with a zero byte, also
    // gets the general name.
    if (user.m_szName[0] == 0) {
        platform::CopyGbk(user.m_szName, "游戏玩家");
    }
    at += head->cbNameLength;
    CopyText(user.m_szClubName, bytes + at, head->cbClubNameLength);
    at += head->cbClubNameLength;
    std::memcpy(user.m_cbScore, bytes + at, head->cbScoreLength);
    at += head->cbScoreLength;
    // The walk starts right behind the score, so the bytes counted by cbExtraLength are read as
    // items like the rest.
    return WalkItems(bytes, at, end, [&](BYTE type, std::size_t total, const BYTE* item) {
        TakeUserItem(user, type, total, item);
    });
}

// Copies the glory fields into the user, both for the member item of an entering user and for a
// member record of its own. The name colours change only for a non-zero glory id; with 0 the user
// keeps those he had.
void CRoomCodec::ApplyMember(CUserItem& user, const CMD_GR_UserMember& member) {
    user.m_lGloryScore = member.lGloryScore;
    user.m_dwGloryID = member.wGloryID;
    user.m_cbGloryLevel = member.cbGloryLevel;
    const auto glory = static_cast<DWORD>(member.lGlory);
    // The low word is the received one, the high word is replaced by the sort value from the
    // settings: a low word of 0x0012 with a sort value of 3 gives 0x00030012. Item 36 writes the
    // same field, so the later of the two items wins.
    user.m_dwGlory = (glory & 0xFFFF) |
                     static_cast<DWORD>(g_GlobalSettings.GetFlagSortValue(member.lGlory) & 0xFFFF) << 16;
    user.m_lGloryStep = member.lGloryStep;
    user.m_lGloryNeed = member.lGloryNeed;
    user.m_dwShowFace = member.cbShowFace;
    if (member.wGloryID != 0) {
        user.m_crName = g_GlobalSettings.m_crGlory;
        user.m_crTableName = g_GlobalSettings.m_crGloryTable;
    }
}

std::optional<tagFindUserResult> CRoomCodec::DecodeFindUserResult(const void* data, WORD size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    auto head = DecodeFixed<CMD_GR_FindResultHead>(data, size);
    // The sum of head and texts must fit in wLength, and wLength in the packet, before anything
    // behind the head is read.
    if (!head || head->wLength > size || head->cbNameLength > 32 || head->cbTextLength > 32 ||
        head->wLength < sizeof(CMD_GR_FindResultHead) + head->cbNameLength + head->cbTextLength) {
        return std::nullopt;
    }
    tagFindUserResult result;
    result.dwUserID = head->dwUserID;
    result.wFace = head->wFace;
    result.cbAttribute[0] = head->cbAttribute[0];
    result.cbAttribute[1] = head->cbAttribute[1];
    std::size_t at = sizeof(CMD_GR_FindResultHead);
    result.strName = platform::ReceivedText(bytes + at, head->cbNameLength, 31);
    // Moves on by the length that was sent, not by that of the kept text, which may be shorter;
    // otherwise the next text would start at the wrong byte.
    at += head->cbNameLength;
    result.strText = platform::ReceivedText(bytes + at, head->cbTextLength, 31);
    at += head->cbTextLength;
    const bool whole =
        WalkItems(bytes, at, head->wLength, [&](BYTE type, std::size_t total, const BYTE* item) {
            const std::size_t n = total - 2;
            switch (type) {
            case 4:
                result.strUnderWrite = platform::ReceivedText(item, n, 127);
                break;
            case 27:
                result.strArea[2] = platform::ReceivedText(item, n, 15);
                break;
            case 28:
                result.strArea[1] = platform::ReceivedText(item, n, 15);
                break;
            case 29:
                result.strArea[0] = platform::ReceivedText(item, n, 15);
                break;
            case 30: {
                std::string path = platform::ReceivedText(item, n, 127);
                // A refused path leaves the address empty and the search result otherwise intact.
                result.strAvatarUrl = IsAcceptableAvatarPath(path.c_str()) ? path : "";
                break;
            }
            case 32:
                if (total == 6)
                    result.lAvatarParam = ReadLong(item);
                break;
            default:
                break;
            }
        });
    if (!whole) {
        return std::nullopt;
    }
    // The rooms come as rows of fixed size behind wLength, which was checked to be no more than
    // size. A tail that is not a whole number of rows is ignored, and the user is still returned,
    // with no rooms.
    const std::size_t tail = size - head->wLength;
    if (tail % GR_FIND_ROOM_ROW == 0) {
        for (std::size_t row = head->wLength; row < size; row += GR_FIND_ROOM_ROW) {
            auto& room = result.Rooms.emplace_back();
            std::memcpy(room.data(), bytes + row, GR_FIND_ROOM_ROW);
        }
    }
    return result;
}

std::optional<std::vector<BYTE>> CRoomCodec::DecodeUserScore(const void* data, WORD size, DWORD* userID) {
    auto head = DecodeFixed<CMD_GR_UserScoreHead>(data, size);
    // The size must match exactly: with a cbLength of 20 the packet is the head and 20 bytes, and
    // one byte more or less is refused. userID is written only after this check.
    if (!head || size != sizeof(CMD_GR_UserScoreHead) + head->cbLength) {
        return std::nullopt;
    }
    if (userID != nullptr) {
        *userID = head->dwUserID;
    }
    const BYTE* bytes = static_cast<const BYTE*>(data) + sizeof(CMD_GR_UserScoreHead);
    return std::vector<BYTE>(bytes, bytes + head->cbLength);
}

CMD_GR_FindUser CRoomCodec::EncodeFindUser(LONG value, LPCSTR name) {
    auto r = Zeroed<CMD_GR_FindUser>();
    r.lValue = value;
    platform::CopyGbk(r.szName, OrEmpty(name));
    return r;
}

CMD_GR_SitDown CRoomCodec::EncodeSitDown(WORD netDelay, WORD tableID, BYTE chairID, LPCSTR password) {
    auto r = Zeroed<CMD_GR_SitDown>();
    r.wNetDelay = netDelay;
    r.wTableID = tableID;
    r.cbChairID = chairID;
    // The password travels with its length and without a terminator: all 16 bytes may be used.
    const std::string_view text(OrEmpty(password));
    // The copy uses the very length that is sent, so the two agree, and the bytes behind it stay
    // zero. A null password becomes an empty text with length 0.
    r.cbPasswordLength = static_cast<BYTE>(platform::GbkPrefixLength(text, sizeof(r.szPassword)));
    std::memcpy(r.szPassword, text.data(), r.cbPasswordLength);
    return r;
}

// Looking on uses the sit-down record, so the password rules of EncodeSitDown hold here as well.
CMD_GR_LookOn CRoomCodec::EncodeLookOn(WORD netDelay, WORD tableID, BYTE chairID, LPCSTR carriedPassword) {
    return EncodeSitDown(netDelay, tableID, chairID, carriedPassword);
}

CMD_GR_SeatRequest CRoomCodec::EncodeSeatRequest(WORD tableID, BYTE chairID) {
    auto r = Zeroed<CMD_GR_SeatRequest>();
    r.wTableID = tableID;
    r.cbChairID = chairID;
    return r;
}

CMD_GR_SeatForUser CRoomCodec::EncodeSeatForUser(LONG value, WORD tableID, BYTE chairID) {
    auto r = Zeroed<CMD_GR_SeatForUser>();
    r.lValue = value;
    r.wTableID = tableID;
    r.cbChairID = chairID;
    return r;
}

CMD_GR_VoipInvite CRoomCodec::EncodeVoipInvite(DWORD ownID, DWORD partnerID) {
    auto r = Zeroed<CMD_GR_VoipInvite>();
    r.dwUserID = ownID;
    r.dwPartnerID = partnerID;
    return r;
}

CMD_GR_VoipCancel CRoomCodec::EncodeVoipCancel(DWORD ownID, DWORD partnerID) {
    return CMD_GR_VoipCancel{ownID, partnerID};
}

CMD_GR_VoipAnswer CRoomCodec::EncodeVoipAnswer(DWORD ownID, DWORD partnerID, BOOL accept) {
    auto r = Zeroed<CMD_GR_VoipAnswer>();
    r.dwUserID = ownID;
    r.dwPartnerID = partnerID;
    // A BOOL may be any non-zero value; it is brought to 1 so that the cast to a byte cannot turn
    // 256 into 0.
    r.cbAccept = accept ? 1 : 0;
    return r;
}

CMD_GR_VoipReady CRoomCodec::EncodeVoipReady(DWORD ownID, LPCSTR voiceAccount, DWORD partnerID, BYTE flag) {
    auto r = Zeroed<CMD_GR_VoipReady>();
    r.dwUserID = ownID;
    platform::CopyGbk(r.szVoiceAccount, OrEmpty(voiceAccount));
    r.dwPartnerID = partnerID;
    r.cbFlag = flag;
    return r;
}

CMD_GR_VoipHangUp CRoomCodec::EncodeVoipHangUp(DWORD ownID, DWORD partnerID) {
    return CMD_GR_VoipHangUp{ownID, partnerID, 1};
}

CMD_GR_VerifyCodeReply CRoomCodec::EncodeVerifyCodeReply(LPCSTR code) {
    auto r = Zeroed<CMD_GR_VerifyCodeReply>();
    platform::CopyGbk(r.szCode, OrEmpty(code));
    return r;
}

CMD_GR_VerifyCode2Reply CRoomCodec::EncodeVerifyCode2Reply(LPCSTR code, DWORD key) {
    auto r = Zeroed<CMD_GR_VerifyCode2Reply>();
    platform::CopyGbk(r.szCode, OrEmpty(code));
    r.dwKey = key;
    return r;
}

// ---- Main 153 ----

std::optional<CMD_GR_GoldTable> CRoomCodec::DecodeGoldTable(const void* data, WORD size) {
    return DecodeSealed(data, size, &CMD_GR_GoldTable::szOwner);
}

// ---- Main 154 ----

std::optional<tagPropList> CRoomCodec::DecodePropList(BYTE subCmdID, const void* data, WORD size) {
    // The two list commands differ in the size of an entry, so the command must be known before
    // the entries can be counted.
    const WORD entry = subCmdID == GR_SUB_PROP_LIST_EX ? GR_PROP_LIST_EX_ENTRY : GR_PROP_LIST_ENTRY;
    // An empty list is valid, even with a null pointer; otherwise there must be data for at least
    // one entry.
    if ((size != 0 && size < entry) || (size != 0 && data == nullptr)) {
        return std::nullopt;
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // The bytes are kept whole, but the count is rounded down: with entries of 20 bytes, 50 bytes
    // would give a count of 2 and leave 10 uncounted at the end. Readers should go by the count.
    tagPropList list{subCmdID, std::vector<BYTE>(bytes, bytes + size), size / entry};
    return list;
}

std::optional<CMD_GR_PropAvatarHead> CRoomCodec::DecodePropAvatar(const void* data, WORD size,
                                                                  std::string* text) {
    if (size < GR_MIN_PROP_AVATAR) {
        return std::nullopt;
    }
    auto head = DecodeFixed<CMD_GR_PropAvatarHead>(data, size);
    // The text is whatever follows the head, held to 63 bytes; a caller that does not need it
    // passes null.
    if (head && text != nullptr) {
        *text = platform::ReceivedText(static_cast<const BYTE*>(data) + sizeof(CMD_GR_PropAvatarHead),
                                       size - sizeof(CMD_GR_PropAvatarHead), 63);
    }
    return head;
}

std::optional<CMD_GR_PropQuestion> CRoomCodec::DecodePropQuestion(const void* data, WORD size) {
    return DecodeSealed(data, size, &CMD_GR_PropQuestion::szText);
}

CMD_GR_PropUse CRoomCodec::EncodePropUse(DWORD propID, DWORD targetID, int value1, int value2,
                                         const BYTE* block50) {
    auto r = Zeroed<CMD_GR_PropUse>();
    r.dwPropID = propID;
    r.dwTargetUserID = targetID;
    // Only the low byte of each value travels, so 300 would be sent as 44.
    r.cbValue[0] = static_cast<BYTE>(value1);
    r.cbValue[1] = static_cast<BYTE>(value2);
    // Without a block its bytes stay zero. A given block must have sizeof(r.cbBlock) readable
    // bytes, as its length is not passed.
    if (block50 != nullptr) {
        std::memcpy(r.cbBlock, block50, sizeof(r.cbBlock));
    }
    return r;
}

CMD_GR_PropCheckReply CRoomCodec::EncodePropCheckReply(DWORD propID, BOOL known) {
    return CMD_GR_PropCheckReply{propID, static_cast<BYTE>(known ? 1 : 0)};
}

CMD_GR_PropGive CRoomCodec::EncodePropGive(DWORD propID, DWORD targetID) {
    return CMD_GR_PropGive{propID, targetID};
}

CMD_GR_PropBuyFor CRoomCodec::EncodePropBuyFor(DWORD propID, WORD count, BYTE kind, DWORD targetID,
                                               BOOL fromFrame) {
    auto r = Zeroed<CMD_GR_PropBuyFor>();
    r.dwPropID = propID;
    r.wCount = count;
    r.cbKind = kind;
    r.dwTargetUserID = targetID;
    r.cbOne = 1;
    r.cbFromFrame = fromFrame ? 1 : 0;
    return r;
}

// ---- Mains 200 and 201 ----

std::optional<tagUpdateNotice> CRoomCodec::DecodeRoomUpdateNotice(const void* data, WORD size) {
    // The log-on decoder checks the sum of the three lengths in full width.
    auto notice = CLogonCodec::DecodeUpdateNotice(data, size);
    if (notice) {
        // Texts longer than the room's limits are shortened, not refused, and the cut goes through
        // GbkPrefixLength because the texts are GBK.
        auto cut = [](std::string& s, std::size_t most) { s.resize(platform::GbkPrefixLength(s, most)); };
        cut(notice->strFirstText, 259);
        cut(notice->strVersion, 259);
        cut(notice->strAddress, 511);
    }
    return notice;
}

// ---- The older family ----

std::optional<CMD_GR_RoomChatHead> CRoomCodec::DecodeRoomChat(const void* data, WORD size,
                                                              std::string* text) {
    auto head = DecodeFixed<CMD_GR_RoomChatHead>(data, size);
    if (head && text != nullptr) {
        *text = TextFrom(data, size, sizeof(CMD_GR_RoomChatHead), 1023);
    }
    return head;
}

std::string CRoomCodec::TextFrom(const void* data, WORD size, WORD offset, std::size_t most) {
    // Besides the empty case this keeps size - offset from going negative when the packet is
    // shorter than the offset.
    if (data == nullptr || size <= offset) {
        return {};
    }
    return platform::ReceivedText(static_cast<const BYTE*>(data) + offset, size - offset, most);
}

// Sends the question back with its first byte changed and its last byte zero: {ask, 1, 2, 3}
// becomes {answer, 1, 2, 0}. Null, empty or other packets get no answer.
std::optional<std::vector<BYTE>> CRoomCodec::AnswerEcho(const void* data, WORD size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (bytes == nullptr || size < 1 || bytes[0] != GR_ECHO_ASK) {
        return std::nullopt;
    }
    std::vector<BYTE> answer(bytes, bytes + size);
    answer[0] = GR_ECHO_ANSWER;
    // In a packet of one byte the last byte is the command itself and must not be cleared.
    if (size >= 2) {
        answer[size - 1] = 0;
    }
    return answer;
}

std::optional<std::vector<BYTE>> CRoomCodec::AnswerPing(const void* data, WORD size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (bytes == nullptr || size < 9 || bytes[0] != GR_NET_PING) {
        return std::nullopt;
    }
    // The eight bytes behind the command go back unchanged; what follows the ninth byte of a
    // longer packet is left out.
    std::vector<BYTE> answer(bytes, bytes + 9);
    answer[0] = GR_NET_PONG;
    return answer;
}

tagOldPacket CRoomCodec::EncodeOldUser(BYTE type, const void* data, WORD size) {
    // The payload is the type byte and then the data. Null data counts as none whatever size says,
    // which leaves the type byte alone.
    tagOldPacket packet{GR_OLD_USER, std::vector<BYTE>(1 + (data != nullptr ? size : 0))};
    packet.Payload[0] = type;
    if (data != nullptr && size != 0) {
        std::memcpy(packet.Payload.data() + 1, data, size);
    }
    return packet;
}

namespace {

// Appends the low byte first through shifts, independent of the host's byte order: 0x01020304 goes
// out as 04 03 02 01.
void PutDword(std::vector<BYTE>& out, DWORD value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<BYTE>(value >> shift));
    }
}

} // namespace

// Six payload bytes in fixed order: the type, the four bytes of the user key, the reason.
tagOldPacket CRoomCodec::EncodeKick(DWORD userKey, BYTE reason) {
    tagOldPacket packet{GR_OLD_USER, {GR_OLD_USER_KICK}};
    PutDword(packet.Payload, userKey);
    packet.Payload.push_back(reason);
    return packet;
}

tagOldPacket CRoomCodec::EncodeNetCheck(DWORD userKey) {
    tagOldPacket packet{GR_OLD_NET_CHECK, {GR_NET_CHECK_USER}};
    PutDword(packet.Payload, userKey);
    return packet;
}

// Shares its command with EncodeNetCheck; the first payload byte tells the two apart.
tagOldPacket CRoomCodec::EncodeDelayProbe(DWORD tick) {
    tagOldPacket packet{GR_OLD_NET_CHECK, {GR_NET_PROBE}};
    PutDword(packet.Payload, tick);
    return packet;
}

tagOldPacket CRoomCodec::EncodeDismissGoldTable(WORD tableID) {
    return tagOldPacket{
        GR_OLD_ADMIN,
        {GR_ADMIN_DISMISS_GOLD_TABLE, static_cast<BYTE>(tableID), static_cast<BYTE>(tableID >> 8)}};
}

// The frame asks for a short packet of command 129, but a body whose command byte is 100 or more
// is a command packet to every receiver of the link: the servers read the bytes the frame gave as
// main 129, sub (first byte), flag (second byte) and the framing's zero byte (third), then the rest.
// That is exactly what goes out; only the third byte, which the framing leaves unread, is 0.
tagFrameVersionPacket CRoomCodec::EncodeFrameVersion(const void* data, WORD size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // Bytes the caller did not give stay 0. From {a, b, c, d, e} a becomes the sub, b the flag and
    // {d, e} the payload; with three bytes or fewer the payload is empty.
    tagFrameVersionPacket packet{GR_OLD_FRAME_VERSION, 0, 0, {}};
    if (bytes != nullptr && size >= 1) {
        packet.cbSub = bytes[0];
    }
    if (bytes != nullptr && size >= 2) {
        packet.cbFlag = bytes[1];
    }
    if (bytes != nullptr && size > 3) {
        packet.Payload.assign(bytes + 3, bytes + size);
    }
    return packet;
}

// Decides which received avatar texts are kept, for entering users and search results alike. Null
// and empty mean no avatar and pass.
bool CRoomCodec::IsAcceptableAvatarPath(LPCSTR path) {
    if (path == nullptr || path[0] == '\0') {
        return true;
    }
    // A bare name (the common case) is told in one pass; only a text with a separator can still
    // be an address.
    if (std::strpbrk(path, "\\/:") == nullptr) {
        // These two names stand for directories, not for a file in one, so they are refused
        // although they hold no separator.
        return std::strcmp(path, ".") != 0 && std::strcmp(path, "..") != 0;
    }
    return IsWebAddress(path) != FALSE;
}

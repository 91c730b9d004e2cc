/*
 * Builds byte records for the frame out of room data, and translates two of the frame's own
 * commands on their way to the server. The encoders are static and keep no state: fixed layouts
 * are zeroed first and then filled, variable ones grow in a byte vector through PutWord and
 * PutDword. Text fields go through CopyField, which bounds both the read and the write. The two
 * rewrites take a KeyOf callback to turn an index into a key and give nullopt when the input is
 * too short or the callback finds no key.
 */
#include "lobby/room/FrameCommands.h"

#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Gbk.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Appends the low byte first, so 0x1234 goes out as 34 12 whatever the alignment of the buffer.
void PutWord(std::vector<BYTE>& out, WORD value) {
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void PutDword(std::vector<BYTE>& out, DWORD value) {
    PutWord(out, static_cast<WORD>(value));
    PutWord(out, static_cast<WORD>(value >> 16));
}

// Reads the low byte first, the inverse of PutWord. The caller must have checked that two bytes
// are there.
WORD ReadWord(const BYTE* at) {
    return static_cast<WORD>(at[0] | at[1] << 8);
}

// Stops at the first zero byte or at the field's end, so a field filled to its last byte without a
// terminator is not read past. The view points into the field and owns nothing.
std::string_view Text(const char* field, std::size_t size) {
    return {field, strnlen(field, size)};
}

// N is deduced from the destination array, so the limit follows the record's declaration when a
// field changes its size.
template <std::size_t N> void CopyField(char (&dst)[N], const char* src, std::size_t srcSize) {
    platform::CopyGbk(dst, Text(src, srcSize));
}

} // namespace

std::array<BYTE, 12> CFrameCommands::EncodeLobbyVersion() {
    std::array<BYTE, 12> record{};
    // Three 4-byte ints fill the 12 bytes exactly; a fourth number would need a larger record here
    // and in the declaration.
    std::memcpy(record.data(), FRAME_LOBBY_VERSION, sizeof(FRAME_LOBBY_VERSION));
    return record;
}

std::array<BYTE, FRAME_SELF_INFO_SIZE> CFrameCommands::EncodeSelfInfo(WORD userIndex, LPCSTR name) {
    std::array<BYTE, FRAME_SELF_INFO_SIZE> record{};
    record[0] = static_cast<BYTE>(userIndex);
    record[1] = static_cast<BYTE>(userIndex >> 8);
    // The name takes the 32 bytes after the index, 2 + 32 = 34, which is the whole record. A null
    // name leaves an empty string.
    platform::CopyGbk(reinterpret_cast<char*>(record.data() + 2), 32, name != nullptr ? name : "");
    return record;
}

tagFrameUserStatus CFrameCommands::EncodeUserStatus(const CUserItem& user, LPCSTR watchedName) {
    tagFrameUserStatus record;
    // Clears padding and the unused tail of the text fields too, so the record carries no leftover
    // stack bytes.
    std::memset(&record, 0, sizeof(record));
    record.wUserIndex = user.m_wUserIndex;
    CopyField(record.szName, user.m_szName, sizeof(user.m_szName));
    record.wFaceID = user.m_wFace;
    record.wNetDelay = user.m_wNetDelay;
    // The cast makes the chair signed: a chair byte of 255 arrives as -1.
    record.cbChair = static_cast<signed char>(user.m_cbChairID);
    // The frame's status numbers start three lower: 3 becomes 0 and 7 becomes 4. Anything below 3
    // is held at 0, since the subtraction would otherwise go negative and turn into a huge DWORD.
    record.dwStatus = static_cast<DWORD>(user.m_cbStatus >= 3 ? user.m_cbStatus - 3 : 0);
    // The length is that of the record's field, so m_cbScore must stay at least as large as
    // lScore.
    std::memcpy(record.lScore, user.m_cbScore, sizeof(record.lScore));
    // Only status 7 carries a watched name; for other users the field stays empty even if the
    // caller passes one.
    if (watchedName != nullptr && user.m_cbStatus == 7) {
        platform::CopyGbk(record.szLookonTarget, watchedName);
    }
    return record;
}

tagFrameUserInfo CFrameCommands::EncodeUserInfo(const CUserItem& user, LPCSTR memberCaption, LPCSTR gloryName,
                                                WORD listIcon) {
    tagFrameUserInfo record;
    std::memset(&record, 0, sizeof(record));
    // The record states its own length, so this follows by itself when a field is added to the
    // structure.
    record.wSize = sizeof(record);
    record.wUserIndex = user.m_wUserIndex;
    record.dwUserID = user.m_dwUserID;
    record.dwUserRight = user.m_dwRight;
    platform::CopyGbk(record.szMemberName, memberCaption != nullptr ? memberCaption : "");
    CopyField(record.szClubName, user.m_szClubName, sizeof(user.m_szClubName));
    record.nRelation = user.m_cbRelation;
    record.nSecondScore = user.m_lScore2;
    record.nExtValue1 = static_cast<int>(user.m_dwClubID);
    CopyField(record.szAvatarPath, user.m_szAvatarUrl, sizeof(user.m_szAvatarUrl));
    record.cbGender = user.m_cbGender;
    // The area parts go in reverse order: szAddress1 takes m_szArea[2] and szAddress3 takes
    // m_szArea[0].
    CopyField(record.szAddress1, user.m_szArea[2], sizeof(user.m_szArea[2]));
    CopyField(record.szAddress2, user.m_szArea[1], sizeof(user.m_szArea[1]));
    CopyField(record.szAddress3, user.m_szArea[0], sizeof(user.m_szArea[0]));
    CopyField(record.szMaxim, user.m_szUnderWrite, sizeof(user.m_szUnderWrite));
    record.dwExtValue2 = user.m_dwAvatarParam;
    record.cbExtValue3 = user.m_cbAge;
    record.cbUnread[0] = user.m_cbHasPhone;
    record.cbUnread[1] = user.m_cbPhoneUser;
    CopyField(record.szLevelTitle, user.m_szCustomTitle, sizeof(user.m_szCustomTitle));
    record.wGloryID = static_cast<WORD>(user.m_dwGloryID);
    record.nGloryScore = user.m_lGloryScore;
    record.nGloryValue3 = static_cast<int>(user.m_dwGlory);
    platform::CopyGbk(record.szGloryName, gloryName != nullptr ? gloryName : "");
    record.cbMemberLevel = user.m_cbMemberLevel;
    record.cbMemberGrade = user.m_cbMemberClass;
    record.cbGloryLevel = user.m_cbGloryLevel;
    record.wListIcon = listIcon;
    record.dwExtValue4 = static_cast<DWORD>(user.m_lExtraValue1);
    record.dwExtValue5 = static_cast<DWORD>(user.m_lExtraValue2);
    record.wTableID = user.m_wTableID;
    return record;
}

std::vector<BYTE> CFrameCommands::EncodeUserScoreData(const CUserItem& user, int scoreWords) {
    std::vector<BYTE> record;
    PutWord(record, user.m_wUserIndex);
    // Negative counts are raised to 0 before the cast, because -1 as an unsigned size would be
    // enormous and select the whole buffer. Five words give 20 bytes and a record of 22.
    const std::size_t bytes =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(scoreWords, 0)) * 4, sizeof(user.m_cbScore));
    record.insert(record.end(), user.m_cbScore, user.m_cbScore + bytes);
    return record;
}

std::vector<BYTE> CFrameCommands::EncodeUserScore(const CUserItem& user, const std::vector<BYTE>& score) {
    std::vector<BYTE> record;
    PutWord(record, user.m_wUserIndex);
    record.insert(record.end(), score.begin(), score.end());
    return record;
}

std::array<BYTE, 22> CFrameCommands::EncodeOldUserScore(WORD userIndex, const void* score, int size) {
    // The remaining 20 bytes are value-initialised to zero, so a score of 12 bytes is followed by
    // 8 zero bytes, and a null or empty score leaves them all zero.
    std::array<BYTE, 22> record{static_cast<BYTE>(userIndex), static_cast<BYTE>(userIndex >> 8)};
    if (score != nullptr && size > 0) {
        std::memcpy(record.data() + 2, score, std::min<std::size_t>(static_cast<std::size_t>(size), 20));
    }
    return record;
}

std::array<BYTE, 2> CFrameCommands::EncodeUserIndex(WORD userIndex) {
    return {static_cast<BYTE>(userIndex), static_cast<BYTE>(userIndex >> 8)};
}

std::array<BYTE, FRAME_MSG_BOARD_SIZE>
CFrameCommands::EncodeMsgBoard(const BYTE (&board)[FRAME_MSG_BOARD_SIZE], DWORD secondsPassed) {
    std::array<BYTE, FRAME_MSG_BOARD_SIZE> record{};
    std::memcpy(record.data(), board, FRAME_MSG_BOARD_SIZE);
    DWORD seconds = 0;
    // The seconds are copied out and back with memcpy, which needs no alignment of the field
    // within the byte array.
    std::memcpy(&seconds, record.data() + FRAME_MSG_BOARD_TIME_AT, sizeof(seconds));
    // Compared before subtracting, as DWORD would wrap below zero: 100 seconds less 30 gives 70,
    // while 30 less 100 gives 0.
    seconds = seconds > secondsPassed ? seconds - secondsPassed : 0;
    std::memcpy(record.data() + FRAME_MSG_BOARD_TIME_AT, &seconds, sizeof(seconds));
    return record;
}

std::vector<BYTE> CFrameCommands::EncodePropList(const tagPropList& list) {
    // Lists of another sub-command are passed on byte for byte.
    if (list.cbSubCmdID != GR_SUB_PROP_LIST) {
        return list.Bytes;
    }
    constexpr std::size_t kShortEntry = 6;
    std::vector<BYTE> entries;
    // Only whole entries are taken: 14 bytes hold two entries, which become 20 bytes, and the last
    // 2 bytes are dropped.
    for (std::size_t at = 0; at + kShortEntry <= list.Bytes.size(); at += kShortEntry) {
        entries.insert(entries.end(), list.Bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       list.Bytes.begin() + static_cast<std::ptrdiff_t>(at + kShortEntry));
        entries.resize(entries.size() + FRAME_PROP_ENTRY_SIZE - kShortEntry, 0);
    }
    return entries;
}

std::optional<std::vector<BYTE>> CFrameCommands::RewriteUserList(const void* data, int size,
                                                                 const KeyOf& key) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (bytes == nullptr || size < 2) {
        return std::nullopt;
    }
    const int count = ReadWord(bytes);
    // The count comes from the frame and is checked before an index is read. It is at most 65535,
    // so the sum fits an int.
    if (size < 2 + 2 * count) {
        return std::nullopt;
    }
    std::vector<BYTE> rewritten;
    PutWord(rewritten, static_cast<WORD>(count));
    for (int i = 0; i < count; ++i) {
        // Indexes lie two bytes apart after the count. One unknown index gives up the whole
        // command, including the keys already gathered.
        const std::optional<DWORD> userKey = key(ReadWord(bytes + 2 + 2 * i));
        if (!userKey) {
            return std::nullopt;
        }
        PutDword(rewritten, *userKey);
    }
    // What follows the indexes is copied unchanged. With a count of 2 and 9 bytes in, 3 bytes are
    // left over, and the result is 2 + 8 + 3 = 13 bytes.
    rewritten.insert(rewritten.end(), bytes + 2 + 2 * count, bytes + size);
    return rewritten;
}

std::optional<std::vector<BYTE>> CFrameCommands::RewriteMsg23(const void* data, int size, const KeyOf& key) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (bytes == nullptr || size < 2) {
        return std::nullopt;
    }
    // The size check above covers exactly this index; the data after it may be empty.
    const std::optional<DWORD> userKey = key(ReadWord(bytes));
    if (!userKey) {
        return std::nullopt;
    }
    std::vector<BYTE> rewritten;
    PutDword(rewritten, *userKey);
    // The result is two bytes longer than the input, since a 4-byte key replaces the 2-byte index.
    rewritten.insert(rewritten.end(), bytes + 2, bytes + size);
    return rewritten;
}

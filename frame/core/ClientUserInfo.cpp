/*
 * Keeps one user's record and answers questions about it through a table of plain functions that
 * forward to the class's methods. A record starts from Reset, takes seat, status and basic scores
 * from the status message, and gets identity, club, glory and member data from SetFromUserInfo.
 * Scores have two sources: a block of five integers and a raw buffer read by the game's score
 * parser. GetScore chooses between them, with the room's start values deciding how score types map
 * to columns.
 */
#include "frame/core/ClientUserInfo.h"

#include "frame/base/FrameStart.h"
#include "frame/core/ScoreParser.h"
#include "frame/core/SkinBitmap.h"
#include "platform/base/Gbk.h"

#include <cstring>
#include <string_view>

namespace {

// The downcast holds because the table below is installed only by CClientUserInfo's constructor,
// so self is such an object.
const CClientUserInfo& Info(const IClientUserInfo* self) {
    return *static_cast<const CClientUserInfo*>(self);
}

// A text field of a channel record: it need not end with a zero inside its width.
template <std::size_t N> std::string_view Field(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// Sums wrap as the 32-bit values they are.
int WrappingSum(int a, int b, int c = 0) {
    // Added as unsigned because signed overflow is undefined in C++; this way 2147483647 + 1 gives
    // -2147483648.
    return static_cast<int>(static_cast<DWORD>(a) + static_cast<DWORD>(b) + static_cast<DWORD>(c));
}

// Entries without captures convert to plain function pointers. Designated initializers must follow
// the declaration order of the table, so a new entry has to go in the same place in both.
const IClientUserInfoVtbl kClientUserInfoTable = {
    .GetUserIndex = [](const IClientUserInfo* self) { return Info(self).GetUserIndex(); },
    .GetChairID = [](const IClientUserInfo* self) { return Info(self).GetChairID(); },
    .GetUserID = [](const IClientUserInfo* self) { return Info(self).GetUserID(); },
    .GetUserName = [](const IClientUserInfo* self, char* buffer,
                      int length) { return Info(self).GetUserName(buffer, length); },
    .GetTableID = [](const IClientUserInfo* self) { return Info(self).GetTableID(); },
    .GetUserStatus = [](const IClientUserInfo* self) { return Info(self).GetUserStatus(); },
    .GetFaceID = [](const IClientUserInfo* self) { return Info(self).GetFaceID(); },
    .GetUserRight = [](const IClientUserInfo* self) { return Info(self).GetUserRight(); },
    .GetClubName = [](const IClientUserInfo* self, char* buffer,
                      int length) { return Info(self).GetClubName(buffer, length); },
    .IsPlayer = [](const IClientUserInfo* self) { return Info(self).IsPlayer(); },
    .GetScoreBlock = [](const IClientUserInfo* self, void* buffer,
                        int length) { return Info(self).GetScoreBlock(buffer, length); },
    .GetNetCheckTick = [](const IClientUserInfo* self) { return Info(self).GetNetCheckTick(); },
    .GetNetDelay = [](const IClientUserInfo* self) { return Info(self).GetNetDelay(); },
    .GetMemberName = [](const IClientUserInfo* self, char* buffer,
                        int length) { return Info(self).GetMemberName(buffer, length); },
    .GetLookonTarget = [](const IClientUserInfo* self, char* buffer,
                          int length) { return Info(self).GetLookonTarget(buffer, length); },
    .GetRelation = [](const IClientUserInfo* self) { return Info(self).GetRelation(); },
    // Face pictures come from the skin's resource component, which the frame does not load yet.
    .GetFaceBitmap =
        [](const IClientUserInfo* self) {
            return frame::LoadSkinBitmap(static_cast<UINT>(Info(self).GetFaceID()));
        },
    .IsPresentPlayer = [](const IClientUserInfo* self) { return Info(self).IsPresentPlayer(); },
    .GetSecondScore = [](const IClientUserInfo* self) { return Info(self).GetSecondScore(); },
    .GetExtValue1 = [](const IClientUserInfo* self) { return Info(self).GetExtValue1(); },
    .GetAvatarPath = [](const IClientUserInfo* self, char* buffer,
                        int length) { return Info(self).GetAvatarPath(buffer, length); },
    .GetGender = [](const IClientUserInfo* self) { return Info(self).GetGender(); },
    .GetAddress3 = [](const IClientUserInfo* self, char* buffer, int length,
                      int* out) { return Info(self).GetAddress3(buffer, length, out); },
    .GetScore = [](const IClientUserInfo* self, int type, void* buffer,
                   unsigned length) { return Info(self).GetScore(type, buffer, length); },
    .GetMaxim = [](const IClientUserInfo* self) { return Info(self).GetMaxim(); },
    .GetAddress1 = [](const IClientUserInfo* self) { return Info(self).GetAddress1(); },
    .GetAddress2 = [](const IClientUserInfo* self) { return Info(self).GetAddress2(); },
    .PeekAvatarPath = [](const IClientUserInfo* self) { return Info(self).PeekAvatarPath(); },
    .GetExtValue2 = [](const IClientUserInfo* self) { return Info(self).GetExtValue2(); },
    .GetExtValue3 = [](const IClientUserInfo* self) { return Info(self).GetExtValue3(); },
    .GetReserved1 = [](const IClientUserInfo*) { return 0; },
    .GetReserved2 = [](const IClientUserInfo*) { return 0; },
    .GetLevelIndex = [](const IClientUserInfo* self) { return Info(self).GetLevelIndex(); },
    .GetLevelTitle = [](const IClientUserInfo* self) { return Info(self).GetLevelTitle(); },
    .GetGloryInfo = [](const IClientUserInfo* self,
                       tagGloryInfo* out) { return Info(self).GetGloryInfo(out); },
    .GetMemberGrade = [](const IClientUserInfo* self) { return Info(self).GetMemberGrade(); },
    .GetMemberLevel = [](const IClientUserInfo* self) { return Info(self).GetMemberLevel(); },
    .GetListIcon = [](const IClientUserInfo* self) { return Info(self).GetListIcon(); },
    .GetExtValue4 = [](const IClientUserInfo* self) { return Info(self).GetExtValue4(); },
    .GetExtValue5 = [](const IClientUserInfo* self) { return Info(self).GetExtValue5(); },
};

} // namespace

CClientUserInfo::CClientUserInfo() : IClientUserInfo{&kClientUserInfoTable} {
    Reset();
}

// Delegates to the default constructor first, so that whatever the status does not carry holds its
// Reset value: the user ID stays 0xFFFFFFFF and the table -1 until SetFromUserInfo is called.
CClientUserInfo::CClientUserInfo(const tagFrameUserStatus& status) : CClientUserInfo() {
    m_wUserIndex = status.wUserIndex;
    platform::CopyGbk(m_szName, Field(status.szName));
    m_nFaceID = status.wFaceID;
    m_nNetDelay = status.wNetDelay;
    m_nChair = status.cbChair;
    m_nStatus = static_cast<int>(status.dwStatus);
    std::memcpy(m_nScoreBlock, status.lScore, sizeof(m_nScoreBlock));
    platform::CopyGbk(m_szLookonTarget, Field(status.szLookonTarget));
}

// Puts every field in its "nothing known" state, which is not zero throughout: index and user ID
// have all bits set, chair and table are -1, status is 1 and the user counts as present. The zero
// score buffer length also sends GetScore back to the five-integer block.
void CClientUserInfo::Reset() {
    m_wUserIndex = 0xFFFF;
    m_dwUserID = 0xFFFFFFFF;
    m_nChair = -1;
    m_szName[0] = '\0';
    m_nTable = -1;
    m_nFaceID = 0;
    m_szClubName[0] = '\0';
    m_dwUserRight = 0;
    m_nStatus = 1;
    m_bPlayer = FALSE;
    m_dwNetCheckTick = 0;
    m_nNetDelay = 0;
    std::memset(m_nScoreBlock, 0, sizeof(m_nScoreBlock));
    m_szLookonTarget[0] = '\0';
    m_szMemberName[0] = '\0';
    m_nRelation = 0;
    m_bPresent = TRUE;
    m_szAvatarPath[0] = '\0';
    m_nExtValue1 = 0;
    m_nSecondScore = 0;
    m_nGender = 0;
    m_nAddress3Value = 0;
    std::memset(m_cbScoreBuffer, 0, sizeof(m_cbScoreBuffer));
    m_nScoreBufferLength = 0;
    m_szMaxim[0] = '\0';
    m_szAddress1[0] = '\0';
    m_szAddress2[0] = '\0';
    m_szAddress3[0] = '\0';
    m_nExtValue2 = 0;
    m_nExtValue3 = 0;
    m_szLevelTitle[0] = '\0';
    std::memset(&m_Glory, 0, sizeof(m_Glory));
    m_cbMemberLevel = 0;
    m_cbMemberGrade = 0;
    m_wListIcon = 0;
    m_nExtValue4 = 0;
    m_nExtValue5 = 0;
}

// Fills in what the status constructor leaves out. The user index, name, chair, status, face,
// delay, looker-on target and both score stores are not touched, so it can be applied to a live
// record without losing them.
void CClientUserInfo::SetFromUserInfo(const tagFrameUserInfo& info) {
    m_dwUserID = info.dwUserID;
    m_dwUserRight = info.dwUserRight;
    m_nRelation = info.nRelation;
    platform::CopyGbk(m_szClubName, Field(info.szClubName));
    platform::CopyGbk(m_szMemberName, Field(info.szMemberName));
    platform::CopyGbk(m_szAvatarPath, Field(info.szAvatarPath));
    m_nExtValue1 = info.nExtValue1;
    m_nSecondScore = info.nSecondScore;
    platform::CopyGbk(m_szMaxim, Field(info.szMaxim));
    m_nGender = info.cbGender;
    platform::CopyGbk(m_szAddress1, Field(info.szAddress1));
    platform::CopyGbk(m_szAddress2, Field(info.szAddress2));
    platform::CopyGbk(m_szAddress3, Field(info.szAddress3));
    m_nExtValue2 = static_cast<int>(info.dwExtValue2);
    m_nExtValue3 = info.cbExtValue3;
    platform::CopyGbk(m_szLevelTitle, Field(info.szLevelTitle));
    m_Glory.wGloryID = info.wGloryID;
    m_Glory.nGloryScore = info.nGloryScore;
    m_Glory.nGloryValue3 = info.nGloryValue3;
    platform::CopyGbk(m_Glory.szGloryName, Field(info.szGloryName));
    m_Glory.cbGloryLevel = info.cbGloryLevel;
    m_cbMemberLevel = info.cbMemberLevel;
    m_cbMemberGrade = info.cbMemberGrade;
    m_wListIcon = info.wListIcon;
    m_nExtValue4 = static_cast<int>(info.dwExtValue4);
    m_nExtValue5 = static_cast<int>(info.dwExtValue5);
    m_nTable = info.wTableID;
}

// With a null buffer the caller gets the stored text itself, which is valid only as long as the
// record and changes with it. With a buffer but no positive length nothing is written, so the
// returned buffer holds whatever it held before.
const char* CClientUserInfo::CopyOut(const char* text, char* buffer, int length) {
    if (buffer == nullptr) {
        return text;
    }
    if (length > 0) {
        platform::CopyGbk(buffer, static_cast<std::size_t>(length), text);
    }
    return buffer;
}

// Null means "leave as it is", while an empty text goes through the copy like any other.
void CClientUserInfo::SetText(char* field, std::size_t size, const char* text) {
    if (text != nullptr) {
        platform::CopyGbk(field, size, text);
    }
}

BOOL CClientUserInfo::GetScoreBlock(void* buffer, int length) const {
    // The block is 20 bytes: a longer or negative request is refused rather than read past it.
    if (buffer == nullptr || length < 0 || length > kScoreBlockBytes) {
        return FALSE;
    }
    // A shorter request gets the leading columns: 8 bytes give the first two integers. Length 0
    // succeeds and copies nothing.
    std::memcpy(buffer, m_nScoreBlock, static_cast<std::size_t>(length));
    return TRUE;
}

const char* CClientUserInfo::GetLookonTarget(char* buffer, int length) const {
    // While m_bPlayer is set the stored target is hidden behind an empty text, not erased, so it
    // shows again once the flag is cleared.
    return CopyOut(m_bPlayer ? "" : m_szLookonTarget, buffer, length);
}

// Asks GetScore for type 17 instead of returning m_nSecondScore, so the room's score flag and the
// loaded parser can change the answer. Without parser data and with the flag off, a stored 0 comes
// back as -1.
int CClientUserInfo::GetSecondScore() const {
    int value = 0;
    GetScore(17, &value, sizeof(value));
    return value;
}

// Unlike CopyOut, a null buffer gives null here, not the stored text.
char* CClientUserInfo::GetAvatarPath(char* buffer, int length) const {
    if (buffer != nullptr && length > 0) {
        platform::CopyGbk(buffer, static_cast<std::size_t>(length), m_szAvatarPath);
    }
    return buffer;
}

// Both outputs are optional and handled separately, so a caller can ask for the number alone by
// passing a null buffer.
BOOL CClientUserInfo::GetAddress3(char* buffer, int length, int* out) const {
    if (buffer != nullptr && length > 0) {
        platform::CopyGbk(buffer, static_cast<std::size_t>(length), m_szAddress3);
    }
    if (out != nullptr) {
        *out = m_nAddress3Value;
    }
    return TRUE;
}

// Type 19 has no column in MapScoreColumn under any mode, so without parser data the index is 0.
int CClientUserInfo::GetLevelIndex() const {
    int value = 0;
    return GetScore(19, &value, sizeof(value)) ? value : 0;
}

BOOL CClientUserInfo::GetGloryInfo(tagGloryInfo* out) const {
    if (out == nullptr) {
        return FALSE;
    }
    *out = m_Glory;
    return TRUE;
}

// Gives the index into the five-integer block for a score type, or -1 when the mode has no such
// column. Mode 2 reorders: type 4 is in column 2 and type 5 in column 1.
int CClientUserInfo::MapScoreColumn(int scoreMode, int type) {
    switch (scoreMode) {
    case 0:
        return type >= 0 && type <= 2 ? type : -1;
    case 1:
        return type >= 0 && type <= 4 ? type : -1;
    case 2:
        return type == 0 ? 0 : type == 4 ? 2 : type == 5 ? 1 : -1;
    default:
        return -1;
    }
}

// Reads a score from the block alone. Types 17 and 5 are settled before the mapping, since
// MapScoreColumn gives -1 for 17 in every mode and for 5 in modes 0 and 1. With the block 100, 3,
// 2, 1, 0, type 5 is 3 + 2 = 5 in mode 0, 3 + 2 + 1 = 6 in mode 1, and column 1, so 3, in mode 2.
int CClientUserInfo::GetScoreByType(int type) const {
    const frame::FrameStartValues& rules = frame::StartValues();
    const int* b = m_nScoreBlock;
    if (type == 17) {
        return rules.roomScoreFlag ? b[0] : m_nSecondScore;
    }
    if (type == 5 && rules.scoreMode == 1) {
        return WrappingSum(b[1], b[2], b[3]);
    }
    if (type == 5 && rules.scoreMode == 0) {
        return WrappingSum(b[1], b[2]);
    }
    int column = MapScoreColumn(rules.scoreMode, type);
    return column >= 0 && column < 5 ? b[column] : 0;
}

// Writes the score of a type into the caller's buffer, which must really have length bytes, as all
// of them are cleared first. That clearing comes before the size checks, so a request refused for
// being under 4 bytes still leaves zeros behind.
BOOL CClientUserInfo::GetScore(int type, void* buffer, unsigned length) const {
    if (buffer == nullptr) {
        return FALSE;
    }
    std::memset(buffer, 0, length);
    const frame::FrameStartValues& rules = frame::StartValues();
    const CScoreParser& parser = frame::GameScoreParser();
    // Parser data is used only when both a buffer was stored and the parser is loaded; otherwise
    // the block answers, and a type without a column gives 0 with TRUE.
    if (m_nScoreBufferLength == 0 || !parser.IsLoaded()) {
        if (length < 4) {
            return FALSE;
        }
        int value = GetScoreByType(type);
        // Without the room's score flag, a second score of 0 or less is reported as -1. The rule
        // applies on this path only; the parser's values are passed on as they are.
        if (!rules.roomScoreFlag && type == 17 && value <= 0) {
            value = -1;
        }
        std::memcpy(buffer, &value, sizeof(value));
        return TRUE;
    }
    // Type 5 is a total here too, built from parser columns 1 and 2, plus 3 in mode 1, to agree
    // with GetScoreByType. In mode 2 it goes to the parser as an ordinary column.
    if (type == 5 && (rules.scoreMode == 0 || rules.scoreMode == 1)) {
        if (length < 4) {
            return FALSE;
        }
        int columns[3] = {};
        const int summed = rules.scoreMode == 1 ? 3 : 2;
        for (int i = 0; i < summed; ++i) {
            // The result is not checked: the entries start at 0, and in mode 0 the third one stays
            // 0 and adds nothing to the sum.
            parser.GetColumnValue(m_cbScoreBuffer, m_nScoreBufferLength, i + 1, &columns[i], 4);
        }
        int value = WrappingSum(columns[0], columns[1], columns[2]);
        std::memcpy(buffer, &value, sizeof(value));
        return TRUE;
    }
    // The type goes to the parser as its column number, without MapScoreColumn, and the parser
    // decides success.
    return parser.GetColumnValue(m_cbScoreBuffer, m_nScoreBufferLength, type, buffer,
                                 static_cast<int>(length));
}

void CClientUserInfo::SetScoreBlock(const int block[5]) {
    if (block != nullptr) {
        // The size is taken from the member because the parameter, despite its [5], is only a
        // pointer. The caller must supply five integers.
        std::memcpy(m_nScoreBlock, block, sizeof(m_nScoreBlock));
    }
}

// A refused call keeps the earlier data. Length 0 with a non-null pointer is accepted and makes
// GetScore use the block again. Older bytes beyond a shorter new length stay in place, but the
// stored length is what the parser is given.
BOOL CClientUserInfo::SetScoreBuffer(const void* data, int length) {
    if (data == nullptr || length < 0 || length > kScoreBufferBytes) {
        return FALSE;
    }
    std::memcpy(m_cbScoreBuffer, data, static_cast<std::size_t>(length));
    m_nScoreBufferLength = length;
    return TRUE;
}

void CClientUserInfo::SetGlory(WORD id, int score, int value3, const char* name, BYTE level) {
    m_Glory.wGloryID = id;
    m_Glory.nGloryScore = score;
    m_Glory.nGloryValue3 = value3;
    // A null name keeps the previous one while the numbers around it are replaced.
    SetText(m_Glory.szGloryName, sizeof(m_Glory.szGloryName), name);
    m_Glory.cbGloryLevel = level;
}

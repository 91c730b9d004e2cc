#pragma once
// One user of a room as the room keeps him: ids, names, status, table and chair, the score buffer
// with the counters read from it, the relation to the logged-on user and the values the server
// sends about him. Texts are GBK and zero-ended inside their arrays.

#include "platform/base/Types.h"

// Relations to the logged-on user, as the marked-players store keeps them.
constexpr BYTE USER_RELATION_NONE = 0;
constexpr BYTE USER_RELATION_FRIEND = 1;
constexpr BYTE USER_RELATION_DISLIKED = 2;

// A user's name colour on the tables when no glory colours it.
constexpr COLORREF USER_TABLE_NAME_COLOUR = 0xFFFFFF;

class CUserItem {
public:
    CUserItem();
    virtual ~CUserItem() = default;
    CUserItem(const CUserItem& other) = default;
    CUserItem& operator=(const CUserItem& other) = default;

    // Every field back to its default: texts empty, no table, no chair, status 0, no user index;
    // the name colour is the user-list text colour of the lobby options.
    void Reset() { *this = CUserItem(); }

    // m_wUserIndex | m_wIndexHigh << 16: how the server names this user in the older family.
    DWORD GetUserKey() const {
        return static_cast<DWORD>(m_wUserIndex) | static_cast<DWORD>(m_wIndexHigh) << 16;
    }

    DWORD m_dwAvatarParam{};
    WORD m_wFace{};
    DWORD m_dwUserID{};
    DWORD m_dwRight{};
    DWORD m_dwClubID{};
    char m_szName[32]{};
    char m_szUnderWrite[128]{};
    char m_szTitle[32]{};
    char m_szClubName[32]{};
    char m_szAvatarUrl[128]{};
    BYTE m_cbScore[64]{};
    DWORD m_dwGlory{}; // low word: badge id; high word: its sort weight
    char m_szCustomTitle[32]{};
    COLORREF m_crName{};
    COLORREF m_crTableName = USER_TABLE_NAME_COLOUR;
    BYTE m_cbGloryLevel{};
    DWORD m_dwGloryID{};
    LONG m_lGloryStep{};
    LONG m_lGloryNeed{};
    DWORD m_dwShowFace = 1;
    LONG m_lExtraValue3{};
    BYTE m_cbMemberClass{};
    LONG m_lGrowLevel{};
    LONG m_lGrowValue{};
    LONG m_lGrowValueEx{};
    LONG m_lExtraValue1{};
    LONG m_lExtraValue2{};
    LONG m_lGloryFlags[10]{};
    LONG m_lGrowRank{};
    BYTE m_cbAge{};
    BYTE m_cbGender = 1;
    BYTE m_cbMemberLevel{};
    BYTE m_cbPhoneUser{};
    BYTE m_cbHasPhone{};
    char m_szArea[3][16]{}; // region, province, city
    char m_szExtraText[16]{};
    WORD m_wTableID = 0xFFFF;
    BYTE m_cbChairID = 255;
    BYTE m_cbStatus{};
    LONG m_lScore{};
    LONG m_lScore2{};
    LONG m_lWin{};
    LONG m_lLose{};
    LONG m_lDraw{};
    LONG m_lFlee{};
    LONG m_lGloryScore{};
    BYTE m_cbHasNote{};
    BYTE m_cbRelation{}; // USER_RELATION_*
    WORD m_wUserIndex = 0xFFFF;
    WORD m_wIndexHigh = 0xFFFF;
    WORD m_wNetDelay{};
};

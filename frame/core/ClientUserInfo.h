/*
 * Keeps one user's data in fixed-size fields and serves it through getters named as in
 * IClientUserInfo. The inline setters store plain values as given and pass text to SetText
 * together with the size of the field, while the copying text getters go through CopyOut into a
 * buffer of the caller. A few getters put a fallback in place of a marker value, so what is read
 * can differ from what was set. A user index of 0xFFFF marks a record that stands for nobody.
 */
#pragma once
// The frame's record of one user at its table: what the room's user records carried, the frame's
// own marks (network check, presence), and the score block or raw score buffer the game reads
// through IClientUserInfo.

#include "frame/base/GameModuleInterface.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/base/Types.h"

class CClientUserInfo : public IClientUserInfo {
public:
    static constexpr int kScoreBufferBytes = 512;
    // Five 4-byte ints, the size of m_nScoreBlock; a change to one has to be made to the other.
    static constexpr int kScoreBlockBytes = 20;

    CClientUserInfo();
    // Seat, name, face, delay, status, score block and the watched player's name of the record.
    explicit CClientUserInfo(const tagFrameUserStatus& status);

    void Reset();
    // The class declares no assignment operator of its own, so this copies member by member, the
    // text arrays and the score buffer included. Pointers taken from the other record still point
    // into that one.
    void CopyFrom(const CClientUserInfo& other) { *this = other; }
    void SetFromUserInfo(const tagFrameUserInfo& info);
    // Index 0 is a valid user; only 0xFFFF means none.
    BOOL IsValid() const { return m_wUserIndex != 0xFFFF; }

    // The getters of IClientUserInfo, as plain members.
    WORD GetUserIndex() const { return m_wUserIndex; }
    int GetChairID() const { return m_nChair; }
    DWORD GetUserID() const { return m_dwUserID; }
    // The caller passes the size of its buffer, as a char pointer alone doesn't tell CopyOut how
    // much fits.
    const char* GetUserName(char* buffer, int length) const { return CopyOut(m_szName, buffer, length); }
    int GetTableID() const { return m_nTable; }
    int GetUserStatus() const { return m_nStatus; }
    int GetFaceID() const { return m_nFaceID; }
    DWORD GetUserRight() const { return m_dwUserRight; }
    const char* GetClubName(char* buffer, int length) const { return CopyOut(m_szClubName, buffer, length); }
    BOOL IsPlayer() const { return m_bPlayer; }
    BOOL GetScoreBlock(void* buffer, int length) const;
    DWORD GetNetCheckTick() const { return m_dwNetCheckTick; }
    int GetNetDelay() const { return m_nNetDelay; }
    const char* GetMemberName(char* buffer, int length) const {
        return CopyOut(m_szMemberName, buffer, length);
    }
    const char* GetLookonTarget(char* buffer, int length) const;
    int GetRelation() const { return m_nRelation; }
    // Both marks are needed: a present user who only watches gives FALSE, and so does a player who
    // is not marked present.
    BOOL IsPresentPlayer() const { return m_bPresent && m_bPlayer; }
    int GetSecondScore() const;
    int GetExtValue1() const { return m_nExtValue1; }
    char* GetAvatarPath(char* buffer, int length) const;
    int GetGender() const { return m_nGender; }
    BOOL GetAddress3(char* buffer, int length, int* out) const;
    BOOL GetScore(int type, void* buffer, unsigned length) const;
    // Hands out the record's own array instead of a copy. The pointer is good only as long as the
    // record lives, and the text behind it changes with the next SetMaxim or assignment.
    const char* GetMaxim() const { return m_szMaxim; }
    const char* GetAddress1() const { return m_szAddress1; }
    const char* GetAddress2() const { return m_szAddress2; }
    // The same field as GetAvatarPath concerns, but without a buffer; the pointer has the lifetime
    // of the record.
    const char* PeekAvatarPath() const { return m_szAvatarPath; }
    int GetExtValue2() const { return m_nExtValue2; }
    int GetExtValue3() const { return m_nExtValue3; }
    int GetLevelIndex() const;
    // An empty title comes back as null, not as "", so a caller must test the pointer before it
    // uses the text.
    const char* GetLevelTitle() const { return m_szLevelTitle[0] != '\0' ? m_szLevelTitle : nullptr; }
    BOOL GetGloryInfo(tagGloryInfo* out) const;
    // Grade 0 is read as 1, so a caller never sees 0 here. The level below has no such fallback
    // and is returned as stored.
    BYTE GetMemberGrade() const { return m_cbMemberGrade != 0 ? m_cbMemberGrade : 1; }
    BYTE GetMemberLevel() const { return m_cbMemberLevel; }
    // 0xFFFF means that no icon was set, and the face number stands in: icon 0xFFFF with face 12
    // gives 12. Icon 0 is an icon like others and is returned. The cast keeps the low 16 bits of
    // the face.
    WORD GetListIcon() const { return m_wListIcon != 0xFFFF ? m_wListIcon : static_cast<WORD>(m_nFaceID); }
    int GetExtValue4() const { return m_nExtValue4; }
    int GetExtValue5() const { return m_nExtValue5; }

    // The score of a type read from the 20-byte block by the game's score mode.
    int GetScoreByType(int type) const;
    // The block column (0-4) a score type reads in a score mode; -1 when the mode has none for it.
    static int MapScoreColumn(int scoreMode, int type);

    void SetUserIndex(WORD index) { m_wUserIndex = index; }
    void SetUserID(DWORD id) { m_dwUserID = id; }
    void SetChairID(int chair) { m_nChair = chair; }
    // sizeof has to be taken here, where the field is still an array; inside SetText it is a plain
    // pointer. The 64 bytes include the terminator, which leaves 63 for the text.
    void SetUserName(const char* name) { SetText(m_szName, sizeof(m_szName), name); }
    void SetTableID(int table) { m_nTable = table; }
    void SetFaceID(int face) { m_nFaceID = face; }
    void SetClubName(const char* name) { SetText(m_szClubName, sizeof(m_szClubName), name); }
    void SetUserRight(DWORD right) { m_dwUserRight = right; }
    void SetUserStatus(int status) { m_nStatus = status; }
    void SetIsPlayer(BOOL player) { m_bPlayer = player; }
    // The language treats this parameter as a pointer and doesn't check the 5, so the caller must
    // see to it that five ints are there.
    void SetScoreBlock(const int block[5]);
    void SetNetCheckTick(DWORD tick) { m_dwNetCheckTick = tick; }
    void SetNetDelay(int delay) { m_nNetDelay = delay; }
    void SetLookonTarget(const char* name) { SetText(m_szLookonTarget, sizeof(m_szLookonTarget), name); }
    void SetMemberName(const char* name) { SetText(m_szMemberName, sizeof(m_szMemberName), name); }
    void SetRelation(int relation) { m_nRelation = relation; }
    void SetPresent(BOOL present) { m_bPresent = present; }
    void SetSecondScore(int score) { m_nSecondScore = score; }
    void SetExtValue1(int value) { m_nExtValue1 = value; }
    void SetAvatarPath(const char* path) { SetText(m_szAvatarPath, sizeof(m_szAvatarPath), path); }
    // FALSE, and the buffer left as it was, for null data or more bytes than the buffer holds.
    BOOL SetScoreBuffer(const void* data, int length);
    void SetMaxim(const char* text) { SetText(m_szMaxim, sizeof(m_szMaxim), text); }
    void SetAddress1(const char* text) { SetText(m_szAddress1, sizeof(m_szAddress1), text); }
    void SetAddress2(const char* text) { SetText(m_szAddress2, sizeof(m_szAddress2), text); }
    void SetAddress3(const char* text) { SetText(m_szAddress3, sizeof(m_szAddress3), text); }
    void SetGender(int gender) { m_nGender = gender; }
    void SetExtValue2(int value) { m_nExtValue2 = value; }
    void SetExtValue3(int value) { m_nExtValue3 = value; }
    void SetLevelTitle(const char* title) { SetText(m_szLevelTitle, sizeof(m_szLevelTitle), title); }
    void SetGlory(WORD id, int score, int value3, const char* name, BYTE level);
    // Both parameters are bytes, so swapped arguments compile without a warning: the level comes
    // first, the grade second.
    void SetMemberLevel(BYTE level, BYTE grade) {
        m_cbMemberLevel = level;
        m_cbMemberGrade = grade;
    }
    void SetListIcon(WORD icon) { m_wListIcon = icon; }
    void SetExtValue4(int value) { m_nExtValue4 = value; }
    void SetExtValue5(int value) { m_nExtValue5 = value; }

    // Points into the record itself; read it together with ScoreBufferLength(), since the array
    // has its full 512 bytes whatever was stored.
    const BYTE* ScoreBuffer() const { return m_cbScoreBuffer; }
    int ScoreBufferLength() const { return m_nScoreBufferLength; }

private:
    static const char* CopyOut(const char* text, char* buffer, int length);
    static void SetText(char* field, std::size_t size, const char* text);

    // No field has an initialiser in the class, so a new one must get its value in the code that
    // constructs and resets the record, or it starts out undefined.
    WORD m_wUserIndex;
    DWORD m_dwUserID;
    int m_nChair;
    char m_szName[64];
    int m_nTable;
    int m_nFaceID;
    char m_szClubName[64];
    DWORD m_dwUserRight;
    int m_nStatus;
    BOOL m_bPlayer;
    DWORD m_dwNetCheckTick;
    int m_nNetDelay;
    // Indexed by the columns 0 to 4 that MapScoreColumn gives; its -1 must be caught before it is
    // used as an index.
    int m_nScoreBlock[5];
    char m_szLookonTarget[32];
    char m_szMemberName[64];
    int m_nRelation;
    BOOL m_bPresent;
    char m_szAvatarPath[260];
    int m_nExtValue1;
    int m_nSecondScore;
    int m_nGender;
    int m_nAddress3Value;
    BYTE m_cbScoreBuffer[kScoreBufferBytes];
    int m_nScoreBufferLength;
    char m_szMaxim[512];
    char m_szAddress1[16];
    char m_szAddress2[16];
    char m_szAddress3[16];
    int m_nExtValue2;
    int m_nExtValue3;
    char m_szLevelTitle[32];
    tagGloryInfo m_Glory;
    BYTE m_cbMemberLevel;
    BYTE m_cbMemberGrade;
    WORD m_wListIcon;
    int m_nExtValue4;
    int m_nExtValue5;
};

#pragma once
// The users of one room: the user array in order of arrival, a pool of free records, the score
// columns with their reader, the level-title resolver, the server's column captions, the
// sex-and-age captions and the list priority of a user.

#include "lobby/core/channel/ScoreColumn.h"
#include "lobby/room/OrderParser.h"
#include "lobby/room/ScoreBufParser.h"
#include "platform/base/Types.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CUserItem;
struct tagRoomContext;

#pragma pack(push, 1)
struct CMD_GR_ColumnCaption {
    BYTE cbCaptionID; // below COLUMN_CAPTION_COUNT
    char szCaption[32];
};
#pragma pack(pop)
static_assert(sizeof(CMD_GR_ColumnCaption) == 33);

constexpr int COLUMN_CAPTION_COUNT = 80;

class IGameUserManage {
public:
    virtual CScoreBufParser* GetScoreParser() = 0;
    // Keeps a copy of the columns and lays the score reader out; 0 (no columns) when no copy can be made.
    virtual BOOL SetScoreColumns(const CMD_GR_ScoreColumn* columns, int count) = 0;
    virtual BOOL GetScoreColumns(const CMD_GR_ScoreColumn** columns, int* count) = 0;
    // The stored record: the user's own when his id is already there, else a new one at the end.
    virtual CUserItem* AddUser(const CUserItem& user) = 0;
    virtual BOOL RemoveUser(DWORD userID) = 0;
    // 0 for more than 64 bytes; else the bytes go to the start of the score buffer and the
    // counters and the title are read again.
    virtual BOOL SetUserScore(CUserItem* user, const void* score, int size) = 0;
    virtual int GetUserCount() = 0;
    // Ids above 79 read caption 79.
    virtual LPCSTR GetColumnCaption(int captionID) = 0;
    virtual LPCSTR GetSexAgeCaption(int gender, int age) = 0;
    // Appends the users whose name, lower-cased, contains the text (given in lower case).
    virtual int FindUsersByName(LPCSTR text, std::vector<CUserItem*>& found) = 0;
    // Appends the users at the table; the array's new size, 0 for no table.
    virtual int GetTableUsers(WORD tableID, std::vector<CUserItem*>& found) = 0;
    virtual CUserItem* FindUserByIndex(WORD userIndex) = 0;
    virtual CUserItem* FindUserById(DWORD userID) = 0;
    // Higher sorts first in the user lists.
    virtual int GetSortWeight(const CUserItem& user) = 0;
    virtual ~IGameUserManage() = default;
};

class CGameUserManage : public IGameUserManage {
public:
    explicit CGameUserManage(const tagRoomContext& context);
    ~CGameUserManage() override;
    CGameUserManage(const CGameUserManage&) = delete;
    CGameUserManage& operator=(const CGameUserManage&) = delete;

    CScoreBufParser* GetScoreParser() override { return &m_ScoreParser; }
    BOOL SetScoreColumns(const CMD_GR_ScoreColumn* columns, int count) override;
    BOOL GetScoreColumns(const CMD_GR_ScoreColumn** columns, int* count) override;
    CUserItem* AddUser(const CUserItem& user) override;
    BOOL RemoveUser(DWORD userID) override;
    BOOL SetUserScore(CUserItem* user, const void* score, int size) override;
    int GetUserCount() override { return static_cast<int>(m_Users.size() - m_nHoles); }
    LPCSTR GetColumnCaption(int captionID) override;
    LPCSTR GetSexAgeCaption(int gender, int age) override;
    int FindUsersByName(LPCSTR text, std::vector<CUserItem*>& found) override;
    int GetTableUsers(WORD tableID, std::vector<CUserItem*>& found) override;
    CUserItem* FindUserByIndex(WORD userIndex) override;
    CUserItem* FindUserById(DWORD userID) override;
    int GetSortWeight(const CUserItem& user) override;

    // A user-enter record decoded straight into a free record of the pool (`decode` fills it and
    // tells whether it held); then stored as AddUser stores a user. Null when the decode failed.
    template <class Decode> CUserItem* EnterUser(Decode&& decode) {
        CUserItem* slot = TakeFreeUser();
        if (slot == nullptr) {
            return nullptr;
        }
        if (!decode(*slot)) {
            FreeUser(slot);
            return nullptr;
        }
        return StoreUser(slot);
    }

    BOOL SetColumnCaptions(const CMD_GR_ColumnCaption* captions, int count);
    // The user at that position of the user array, null past the end.
    CUserItem* GetUserAt(WORD position);
    // The first user whose name equals the text exactly.
    CUserItem* FindUserByName(LPCSTR name);

private:
    void ApplyRelation(CUserItem& user);
    void ApplyScore(CUserItem& user);
    // A record as a new CUserItem stands, from the free ones or a new block; null without memory.
    CUserItem* TakeFreeUser();
    // Back to the free records, reset.
    void FreeUser(CUserItem* user);
    // Stores a filled free record: into the user's own when his id is there (the slot goes back),
    // else at the end.
    CUserItem* StoreUser(CUserItem* slot);
    // Closes the holes that removals left in the user array, order kept.
    void CompactUsers();

    const tagRoomContext& m_Context;
    // In order of arrival. A removal leaves a hole (null) where the user stood, so that a room
    // emptying costs a constant time a user; the holes close before the array is walked or
    // indexed, and once they are half of it.
    std::vector<CUserItem*> m_Users;
    std::size_t m_nHoles = 0;
    std::vector<CUserItem*> m_FreeUsers;
    // The records, allocated a block at a time: a room of thousands fills without as many
    // allocations, and its records lie together.
    static constexpr std::size_t kUsersPerBlock = 256;
    std::vector<std::unique_ptr<CUserItem[]>> m_UserBlocks;
    std::size_t m_nUsedInBlock = kUsersPerBlock;
    // The users by id, with their place in the user array, so that finding and removing one stay
    // flat as the room grows.
    struct StoredUser {
        CUserItem* user;
        std::size_t position;
    };
    std::unordered_map<DWORD, StoredUser> m_ByID;
    char m_szCaptions[COLUMN_CAPTION_COUNT][32]{};
    COrderParser m_OrderParser;
    CScoreBufParser m_ScoreParser;
    std::vector<CMD_GR_ScoreColumn> m_ScoreColumns;
};

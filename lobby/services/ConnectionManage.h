#pragma once
// The marked-players store as the room's user model sees it: the relation byte of a user and his
// note, kept by the lobby services.

#include "platform/base/Types.h"

class IConnectionManage {
public:
    // USER_RELATION_*: the instant-messaging lists win; otherwise the stored entry's relation with
    // *note set to its note when it has one; 0 for a user not in the store. *note is null unless
    // set, and stays valid while the entry exists.
    virtual BYTE GetConnection(DWORD userID, LPCSTR userName, LPCSTR* note) = 0;
    // Updates or appends the entry; FALSE while the store is not loaded.
    virtual BOOL SetConnection(DWORD userID, LPCSTR userName, BYTE relation, LPCSTR note) = 0;
    // Removes the entry, if any; FALSE while the store is not loaded.
    virtual BOOL RemoveConnection(DWORD userID) = 0;

protected:
    ~IConnectionManage() = default;
};

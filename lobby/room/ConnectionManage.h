#pragma once
// The marked-players store as the room's user model sees it: the relation byte of a user and his
// note, kept by the lobby services.

#include "platform/base/Types.h"

class IConnectionManage {
public:
    // USER_RELATION_*: the instant-messaging lists win and leave *note alone; otherwise the stored
    // entry's relation with *note set to its note when it has one; 0 for a user not in the store.
    virtual BYTE GetConnection(DWORD userID, LPCSTR userName, LPCSTR* note) = 0;
    // Updates or appends the entry; FALSE while the store is not loaded.
    virtual BOOL SetConnection(DWORD userID, LPCSTR userName, BYTE relation, LPCSTR note) = 0;

protected:
    ~IConnectionManage() = default;
};

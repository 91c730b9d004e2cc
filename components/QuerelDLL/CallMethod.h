#pragma once
// What the complaint form asks of the window that opened it: the call-administrator page, whether
// calling is on, and whether the user has the voice-call service. The room implements it.

#include "platform/base/Types.h"

class ICallMethod {
public:
    virtual LPCSTR GetCallUrl() = 0;
    virtual BOOL IsCallEnabled() = 0;
    virtual BOOL IsPhoneServiceUser() = 0;

protected:
    ~ICallMethod() = default;
};

// The 272-byte record that tells the form where the user is when he complains.
#pragma pack(push, 1)
struct tagComplaintPosition {
    DWORD dwKindID;
    DWORD dwServerID;
    DWORD dwServerPort;
    WORD wTableID;
    WORD wChairID;
    DWORD dwUserID;
    char szLocation[128];
    BYTE cbReserved[124];
};
#pragma pack(pop)
static_assert(sizeof(tagComplaintPosition) == 272);

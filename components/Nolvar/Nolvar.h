#pragma once
// The sign-on validation component ("Nolvar.dll"): factory "CreateNolvar" with IID_INolvar and
// version 0x02010100. The lobby hands it the logged-on user after each log-on, in a 328-byte
// record; the service's validation takes it from there. This stand-in keeps the last record.

#include "components/ComponentBase.h"

// {89626C1C-DDB9-4506-A579-E3CE70E14112}
constexpr GUID IID_INolvar = {0x89626C1C, 0xDDB9, 0x4506, {0xA5, 0x79, 0xE3, 0xCE, 0x70, 0xE1, 0x41, 0x12}};

#pragma pack(push, 1)
struct tagNolvarSignOn {
    DWORD dwUserID;
    char szSiteAddress[256];
    char szDigest[33];
    char szAccount[32];
    BYTE cbReserved[3];
};
#pragma pack(pop)
static_assert(sizeof(tagNolvarSignOn) == 328);

class INolvar : public IComponentBase {
public:
    // Slots in this order (after IsReady and Release); a module built apart relies on it.
    virtual DWORD GetVersion() = 0;
    // The number of hand-overs taken, and the last one (zeros before the first).
    virtual DWORD GetSignOnCount(tagNolvarSignOn* last) = 0;
    virtual BOOL SignOn(const tagNolvarSignOn* record, int flag) = 0;

protected:
    ~INolvar() = default;
};

#pragma once
// What the window-data receiver hands its owner: one record another window sent, with the
// version and command the sender gave, and the sender's window for the answer.

#include "platform/base/Types.h"

class IIPCDataCallBack {
public:
    // TRUE when handled; FALSE leaves the message to the default handling.
    virtual BOOL OnIPCData(WORD version, DWORD command, const void* data, DWORD size, HWND sender) = 0;

protected:
    ~IIPCDataCallBack() = default;
};

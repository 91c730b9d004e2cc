#pragma once
// Reads the window-data records (WM_COPYDATA) a window receives, as CIPCSendCopyData writes them,
// and hands each to the owner's IIPCDataCallBack. Records too short for their version are left
// alone.

#include "platform/skin/IPCDataCallBack.h"

class CIPCRecvCopyData {
public:
    explicit CIPCRecvCopyData(IIPCDataCallBack* callBack) : m_pCallBack(callBack) {}

    // The WM_COPYDATA handler: TRUE when the owner handled the record.
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);

private:
    IIPCDataCallBack* m_pCallBack;
};

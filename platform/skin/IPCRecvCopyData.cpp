/*
 * Unpacks a WM_COPYDATA message, whose data starts with a two-byte version, and passes the
 * remaining bytes to the callback.
 */
#include "platform/skin/IPCRecvCopyData.h"

#include "platform/user/MessageQueue.h"

#include <cstring>

LRESULT CIPCRecvCopyData::OnCopyData(WPARAM wParam, LPARAM lParam) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (m_pCallBack == nullptr || copy == nullptr || copy->lpData == nullptr || copy->cbData < sizeof(WORD)) {
        return FALSE;
    }
    WORD version = 0;
    // Copied bytewise, as the sender's data need not be aligned. Data of exactly two bytes yields
    // a record of size 0.
    std::memcpy(&version, copy->lpData, sizeof(version));
    const BYTE* data = static_cast<const BYTE*>(copy->lpData) + sizeof(version);
    return m_pCallBack->OnIPCData(version, static_cast<DWORD>(copy->dwData), data,
                                  copy->cbData - static_cast<DWORD>(sizeof(version)),
                                  reinterpret_cast<HWND>(wParam));
}

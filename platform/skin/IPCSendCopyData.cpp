/*
 * Puts the version and the caller's bytes into one buffer and sends it; SendMessage returns only
 * after the receiver has answered, so the local buffer lives long enough.
 */
#include "platform/skin/IPCSendCopyData.h"

#include "platform/user/MessageQueue.h"
#include "platform/user/User.h"

#include <cstring>
#include <vector>

LRESULT CIPCSendCopyData::Send(HWND from, HWND to, DWORD command, const void* data, DWORD size,
                               WORD version) {
    std::vector<BYTE> record(sizeof(version) + size);
    std::memcpy(record.data(), &version, sizeof(version));
    // With size 0, data may be null, and memcpy must not be given a null pointer.
    if (size != 0) {
        std::memcpy(record.data() + sizeof(version), data, size);
    }
    COPYDATASTRUCT copy{command, static_cast<DWORD>(record.size()), record.data()};
    return SendMessage(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&copy));
}

/*
 * Wraps the channel client with two 16-bit key words, one for each direction. Connect makes both
 * and sends them to the other side; Send and Recv then work with them, so Connect has to come
 * first.
 */
#include "frame/core/SafeLink.h"

#include "platform/ipc/IpcProtocol.h"
#include "platform/ipc/ScrambledPacket.h"
#include "platform/sys/Time.h"

namespace {

constexpr BYTE kLastDataCommand = 238;

} // namespace

BOOL CSafeLink::Connect(const char* channelName, HWND notifyWindow) {
    if (!m_Link.ConnectServer(channelName, notifyWindow)) {
        return FALSE;
    }
    const DWORD first = GetTickCount() * GetTickCount();
    m_wSendKey = LOWORD(first);
    const DWORD second = GetTickCount() * GetTickCount();
    m_wReceiveKey = HIWORD(second);
    // Low byte first, send key before receive key: a send key of 0x1234 goes out as 34 12.
    const BYTE exchange[4] = {LOBYTE(m_wSendKey), HIBYTE(m_wSendKey), LOBYTE(m_wReceiveKey),
                              HIBYTE(m_wReceiveKey)};
    // SendCmd returns 0 on success, so the result is turned round into a BOOL.
    return m_Link.SendCmd(IPC_CMD_KEY_EXCHANGE, reinterpret_cast<const char*>(exchange), sizeof(exchange)) ==
                   0
               ? TRUE
               : FALSE;
}

int CSafeLink::Send(BYTE command, const void* data, int length) {
    if (command > kLastDataCommand || length < 0 || length > kMaxPayload || (length > 0 && data == nullptr)) {
        return 1;
    }
    return platform::ipc::SendScrambled(
        data, length, &m_wSendKey, [this, command](const BYTE* packet, int size) {
            return m_Link.SendCmd(command, reinterpret_cast<const char*>(packet), size);
        });
}

int CSafeLink::Recv(BYTE* command, void* data, int* length) {
    char packet[IPC_RECEIVE_BUFFER];
    int size = sizeof(packet);
    BYTE received = 0;
    const int result = m_Link.RecvCmd(received, packet, size);
    if (result != 0) {
        return result;
    }
    // The lambda lets the unscrambler close the channel when it rejects the key word.
    const int taken = platform::ipc::TakeScrambled(reinterpret_cast<BYTE*>(packet), size, &m_wReceiveKey,
                                                   data, length, [this] { m_Link.CloseConnect(); });
    // The caller's command is written only on success, so after a failure it keeps its old value.
    if (taken == 0) {
        *command = received;
    }
    return taken;
}

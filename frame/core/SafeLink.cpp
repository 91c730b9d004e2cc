#include "frame/core/SafeLink.h"

#include "platform/ipc/IpcProtocol.h"
#include "platform/ipc/KeyStream.h"
#include "platform/sys/Time.h"

#include <cstring>

namespace {

using platform::ipc::kKeyWordSize;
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
    const BYTE exchange[4] = {LOBYTE(m_wSendKey), HIBYTE(m_wSendKey), LOBYTE(m_wReceiveKey),
                              HIBYTE(m_wReceiveKey)};
    return m_Link.SendCmd(IPC_CMD_KEY_EXCHANGE, reinterpret_cast<const char*>(exchange), sizeof(exchange)) ==
                   0
               ? TRUE
               : FALSE;
}

int CSafeLink::Send(BYTE command, const void* data, int length) {
    if (command > kLastDataCommand || length < 0 || length > kMaxPayload || (length > 0 && data == nullptr)) {
        return 1;
    }
    BYTE packet[kKeyWordSize + kMaxPayload];
    const WORD next =
        platform::ipc::ScramblePacket(packet, data, static_cast<std::size_t>(length), m_wSendKey);
    // The key moves on only with a packet the lobby gets, so that a refused one leaves both ends in step.
    const int result = m_Link.SendCmd(command, reinterpret_cast<const char*>(packet), length + kKeyWordSize);
    if (result == 0) {
        m_wSendKey = next;
    }
    return result;
}

int CSafeLink::Recv(BYTE* command, void* data, int* length) {
    char packet[IPC_RECEIVE_BUFFER];
    int size = sizeof(packet);
    BYTE received = 0;
    const int result = m_Link.RecvCmd(received, packet, size);
    if (result != 0) {
        return result;
    }
    BYTE* bytes = reinterpret_cast<BYTE*>(packet);
    switch (platform::ipc::UnscramblePacket(bytes, static_cast<std::size_t>(size), &m_wReceiveKey)) {
    case platform::ipc::PacketCheck::Short:
        return 1;
    case platform::ipc::PacketCheck::WrongKey:
        m_Link.CloseConnect();
        return 1;
    case platform::ipc::PacketCheck::Ok:
        break;
    }
    const std::size_t payload = static_cast<std::size_t>(size - kKeyWordSize);
    if (payload > 0) {
        std::memcpy(data, bytes + kKeyWordSize, payload);
    }
    *command = received;
    *length = static_cast<int>(payload);
    return 0;
}

/*
 * Sends and receives commands over one IPC channel, opened by ConnectServer and closed by
 * CloseConnect or the destructor.
 */
#include "platform/ipc/GameLink.h"

#include <cstring>

CGameLink::CGameLink() = default;

CGameLink::~CGameLink() {
    CloseConnect();
}

BOOL CGameLink::ConnectServer(const char* name, HWND window) {
    return m_Channel.OpenClient(name, window) != nullptr ? TRUE : FALSE;
}

int CGameLink::SendCmd(BYTE command, const char* data, int length) {
    return m_Channel.Send(command, data, length);
}

int CGameLink::RecvCmd(BYTE& command, char* buffer, int& length) {
    BYTE packet[IPC_RECEIVE_BUFFER];
    int size = 0;
    const int result = m_Channel.Receive(&command, packet, &size);
    if (result != platform::ipc::CIpcChannel::RECEIVE_OK) {
        return result;
    }
    // `length` comes in as the capacity of `buffer` and leaves as the packet's size. On failure
    // both stay as they were, though `command` was already passed to Receive.
    if (buffer == nullptr || size > length) {
        return 1;
    }
    std::memcpy(buffer, packet, static_cast<std::size_t>(size));
    length = size;
    return 0;
}

BOOL CGameLink::IsConnectOK() {
    return m_Channel.IsConnected();
}

void CGameLink::CloseConnect() {
    m_Channel.Close();
}

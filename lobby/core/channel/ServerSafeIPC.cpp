#include "lobby/core/channel/ServerSafeIPC.h"

#include "platform/ipc/ChannelName.h"
#include "platform/ipc/KeyStream.h"

#include <cstring>
#include <thread>

namespace {

constexpr int kKeyWordSize = 2;
constexpr int kMaxData = IPC_MAX_PAYLOAD - kKeyWordSize; // 4093
constexpr DWORD kKeyExchangeWaitMs = 4000;

WORD ReadWord(const BYTE* bytes) {
    return static_cast<WORD>(bytes[0] | (bytes[1] << 8));
}

} // namespace

CServerSafeIPC::CServerSafeIPC()
    : m_wSendKey(platform::ipc::kInitialSendKey), m_wReceiveKey(platform::ipc::kInitialReceiveKey),
      m_bSafe(FALSE) {}

CServerSafeIPC::~CServerSafeIPC() {
    Close();
}

bool CServerSafeIPC::MakeChannelName(char* name, std::size_t size) {
    return platform::ipc::MakeChannelName("ZebuloChannel", name, size);
}

BOOL CServerSafeIPC::Create(LPCSTR name, HWND owner) {
    return m_Channel.CreateServer(name, owner) != nullptr;
}

BOOL CServerSafeIPC::WaitConnect(DWORD milliseconds) {
    return m_Channel.WaitConnect(milliseconds) && WaitKeyExchange(kKeyExchangeWaitMs);
}

BOOL CServerSafeIPC::WaitKeyExchange(DWORD milliseconds) {
    if (!m_Channel.IsConnected()) {
        return FALSE;
    }
    BYTE command = 0;
    BYTE packet[IPC_RECEIVE_BUFFER];
    int length = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const int result = m_Channel.Receive(&command, packet, &length);
        if (result == platform::ipc::CIpcChannel::RECEIVE_OK) {
            break;
        }
        if (result != platform::ipc::CIpcChannel::RECEIVE_EMPTY ||
            std::chrono::steady_clock::now() >= deadline) {
            return FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (command != IPC_CMD_KEY_EXCHANGE || length != 4) {
        return FALSE;
    }
    m_wReceiveKey = ReadWord(packet);
    m_wSendKey = ReadWord(packet + 2);
    m_bSafe = TRUE;
    return TRUE;
}

BOOL CServerSafeIPC::IsConnected() const {
    return m_Channel.IsConnected();
}

BOOL CServerSafeIPC::IsSafe() const {
    return m_Channel.IsConnected() && m_bSafe;
}

int CServerSafeIPC::Send(BYTE command, const void* data, int length) {
    if (length < 0 || length > kMaxData || (length > 0 && data == nullptr) || !IsSafe()) {
        return 1;
    }
    BYTE packet[IPC_MAX_PAYLOAD];
    const WORD next =
        platform::ipc::ScramblePacket(packet, data, static_cast<std::size_t>(length), m_wSendKey);
    const int result = m_Channel.Send(command, packet, length + kKeyWordSize);
    if (result == 0) {
        m_wSendKey = next;
    }
    return result;
}

int CServerSafeIPC::Receive(BYTE* command, void* buffer, int* length) {
    BYTE packet[IPC_RECEIVE_BUFFER];
    int size = 0;
    const int result = m_Channel.Receive(command, packet, &size);
    if (result != platform::ipc::CIpcChannel::RECEIVE_OK) {
        return result;
    }
    switch (platform::ipc::UnscramblePacket(packet, static_cast<std::size_t>(size), &m_wReceiveKey)) {
    case platform::ipc::PacketCheck::Short:
        return 1;
    case platform::ipc::PacketCheck::WrongKey:
        m_Channel.Disconnect();
        return 1;
    case platform::ipc::PacketCheck::Ok:
        break;
    }
    const std::size_t data = static_cast<std::size_t>(size - kKeyWordSize);
    if (data > 0) {
        std::memcpy(buffer, packet + kKeyWordSize, data);
    }
    *length = static_cast<int>(data);
    return 0;
}

void CServerSafeIPC::Reset() {
    BYTE command = 0;
    BYTE packet[IPC_RECEIVE_BUFFER];
    int length = 0;
    while (m_Channel.Receive(&command, packet, &length) == platform::ipc::CIpcChannel::RECEIVE_OK) {
    }
    m_wSendKey = platform::ipc::kResetSendKey;
    m_wReceiveKey = platform::ipc::kResetReceiveKey;
    m_bSafe = FALSE;
}

void CServerSafeIPC::Close() {
    Reset();
    m_Channel.Close();
}

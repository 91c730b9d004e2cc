/*
 * Runs a keyed conversation with one game frame over the raw channel. Create comes first, then
 * WaitConnect, which also takes the frame's key packet; until then IsSafe is FALSE and Send
 * refuses. Each direction has its own key word, which the scrambling helpers get by address. Reset
 * puts back the start keys and clears the mark, so a new key exchange must follow.
 */
#include "lobby/core/channel/ServerSafeIPC.h"

#include "platform/ipc/ChannelName.h"
#include "platform/ipc/KeyStream.h"
#include "platform/ipc/ScrambledPacket.h"

#include <thread>

namespace {

constexpr int kMaxData = IPC_MAX_PAYLOAD - 2; // 4093: the key word goes in front
constexpr DWORD kKeyExchangeWaitMs = 4000;

// The low byte comes first: the bytes 0x34 0x12 give 0x1234.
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
    // The steady clock keeps the wait its full length when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const int result = m_Channel.Receive(&command, packet, &length);
        if (result == platform::ipc::CIpcChannel::RECEIVE_OK) {
            break;
        }
        // Only an empty channel is worth another try; an error ends the wait at once. The time is
        // checked after a receive, so a wait of 0 ms still looks once.
        if (result != platform::ipc::CIpcChannel::RECEIVE_EMPTY ||
            std::chrono::steady_clock::now() >= deadline) {
            return FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (command != IPC_CMD_KEY_EXCHANGE || length != 4) {
        return FALSE;
    }
    // The first word is for receiving and the second for sending, as seen from the lobby: the
    // bytes 01 00 02 00 give receive key 1 and send key 2.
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
    return platform::ipc::SendScrambled(
        data, length, &m_wSendKey,
        [this, command](const BYTE* packet, int size) { return m_Channel.Send(command, packet, size); });
}

int CServerSafeIPC::Receive(BYTE* command, void* buffer, int* length) {
    BYTE packet[IPC_RECEIVE_BUFFER];
    int size = 0;
    const int result = m_Channel.Receive(command, packet, &size);
    if (result != platform::ipc::CIpcChannel::RECEIVE_OK) {
        return result;
    }
    return platform::ipc::TakeScrambled(packet, size, &m_wReceiveKey, buffer, length,
                                        [this] { m_Channel.Disconnect(); });
}

void CServerSafeIPC::Reset() {
    BYTE command = 0;
    BYTE packet[IPC_RECEIVE_BUFFER];
    int length = 0;
    // Reads the raw channel without unscrambling, since the contents are thrown away and both keys
    // are replaced below.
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

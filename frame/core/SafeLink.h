#pragma once
// The frame's scrambled link to the lobby over the channel client: a key hand-shake when the link
// opens, the sender's 16-bit key word in front of every packet and the shared key stream XORed over
// every payload, in both directions.

#include "platform/base/Types.h"
#include "platform/ipc/GameLink.h"

class CSafeLink {
public:
    // The longest payload one packet carries beside its key word.
    static constexpr int kMaxPayload = IPC_MAX_PAYLOAD - 2;

    CSafeLink() = default;
    virtual ~CSafeLink() = default;
    CSafeLink(const CSafeLink&) = delete;
    CSafeLink& operator=(const CSafeLink&) = delete;

    // Opens the channel and sends the key words; 1 when both succeeded. A failed hand-shake send
    // leaves the channel open.
    BOOL Connect(const char* channelName, HWND notifyWindow);
    // 0 when the packet was handed to the channel, nonzero when refused (ids 239 and above belong to
    // the channel; a negative length, a length without data or one above kMaxPayload).
    int Send(BYTE command, const void* data, int length);
    // 0 when a command was read and unscrambled into `data` (at least 4094 bytes); nonzero when none
    // was waiting or it was rejected. A packet with a wrong key word closes the link.
    int Recv(BYTE* command, void* data, int* length);
    BOOL IsConnected() { return m_Link.IsConnectOK(); }
    void Close() { m_Link.CloseConnect(); }

    WORD SendKey() const { return m_wSendKey; }
    WORD ReceiveKey() const { return m_wReceiveKey; }

private:
    CGameLink m_Link;
    WORD m_wSendKey = 0;
    WORD m_wReceiveKey = 0;
};

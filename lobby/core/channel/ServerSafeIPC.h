#pragma once
// The lobby's scrambled side of the channel to a game frame: every data packet carries the sender's
// 16-bit key word in front and its payload XORed with the key stream that follows it. The frame
// sends its two key words right after it connects.

#include "lobby/core/channel/MapIPC.h"
#include "platform/base/Types.h"

#include <cstddef>

class CServerSafeIPC {
public:
    CServerSafeIPC();
    ~CServerSafeIPC();
    CServerSafeIPC(const CServerSafeIPC&) = delete;
    CServerSafeIPC& operator=(const CServerSafeIPC&) = delete;

    // A fresh channel name "ZebuloChannel" + 20 random digits; false when `size` is too small.
    static bool MakeChannelName(char* name, std::size_t size);

    // TRUE when the mapping was made.
    BOOL Create(LPCSTR name, HWND owner);
    // Waits for the frame to connect, then up to 4000 ms for its key words.
    BOOL WaitConnect(DWORD milliseconds);
    BOOL WaitKeyExchange(DWORD milliseconds);
    BOOL IsConnected() const;
    BOOL IsSafe() const;

    // 0 queued, 1 refused (length outside 0..4093, no data for a length above 0, not safe, or the
    // channel refused it; a refused packet leaves the send key as it was).
    int Send(BYTE command, const void* data, int length);
    // 0 one packet unscrambled into `buffer` (4096 bytes), 2 none waiting, 1 error. A key word other
    // than the expected one ends the conversation: the frame is told to close, the owner notified.
    int Receive(BYTE* command, void* buffer, int* length);

    // Drops what is waiting and returns to the start keys, ready for the next frame's key words.
    void Reset();
    void Close();

    LPCSTR GetName() const { return m_Channel.GetName(); }
    // The process that holds the frame's end of the connected channel; 0 when none does.
    DWORD GetClientProcess() const { return m_Channel.GetClientProcess(); }
    // Ends a connected conversation: the frame is told to close, the owner notified.
    void Disconnect() { m_Channel.Disconnect(); }

private:
    CMapIPC m_Channel;
    WORD m_wSendKey;
    WORD m_wReceiveKey;
    int m_bSafe;
};

#pragma once
// The core's keep-alive to the room: one every 10 s on the frame window's timer while the link is
// open. The room echoes each; once echoes have been missing for 30 s the sends stop, but a room
// that no longer echoes does not close the frame.

#include "platform/base/Types.h"

class IQuilletPartHost;

class CQuilletKeepAlive {
public:
    // The first of the frame's own timers, after the module's 0-64.
    static constexpr UINT kTimer = 65;
    static constexpr UINT kIntervalMs = 10000;
    static constexpr DWORD kEchoLostMs = 30000;

    explicit CQuilletKeepAlive(IQuilletPartHost& host) : m_Host(host) {}
    CQuilletKeepAlive(const CQuilletKeepAlive&) = delete;
    CQuilletKeepAlive& operator=(const CQuilletKeepAlive&) = delete;

    // The link opened: the timer starts and the first keep-alive goes out.
    void Start();
    void OnTimer();
    void OnEcho();

private:
    IQuilletPartHost& m_Host;
    bool m_bEchoSeen = false;
    DWORD m_dwEchoTime = 0;
};

/*
 * Sends a keep-alive at the start and on each timer tick, and kills the timer when the last echo
 * is too old.
 */
#include "frame/core/QuilletKeepAlive.h"

#include "frame/core/QuilletPartHost.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/sys/Time.h"

void CQuilletKeepAlive::Start() {
    m_Host.SetGameTimer(kTimer, kIntervalMs);
    m_Host.SendCmd(IPC_CMD_KEEP_ALIVE, nullptr, 0);
}

void CQuilletKeepAlive::OnTimer() {
    m_Host.SendCmd(IPC_CMD_KEEP_ALIVE, nullptr, 0);
    // Before a first echo nothing stops the timer here.
    if (m_bEchoSeen && GetTickCount() - m_dwEchoTime >= kEchoLostMs) {
        m_Host.KillGameTimer(kTimer);
    }
}

void CQuilletKeepAlive::OnEcho() {
    m_bEchoSeen = true;
    m_dwEchoTime = GetTickCount();
}

#pragma once
// The table's play as the core keeps it: whether a game is on, the master chair, the ready rules
// (whether the room lets the player get ready now, a ready request that waits for that, the plain
// ready or the frame-start one) and the host's proposal that waits for its answer, with the
// player's requests that move them: getting ready, proposing or cancelling as host, asking for a
// new seat. The room's sub-commands set it (FrameSubCommands.cpp).

#include "platform/base/Types.h"

class IQuilletPartHost;

class CQuilletTablePlay {
public:
    explicit CQuilletTablePlay(IQuilletPartHost& host) : m_Host(host) {}
    CQuilletTablePlay(const CQuilletTablePlay&) = delete;
    CQuilletTablePlay& operator=(const CQuilletTablePlay&) = delete;

    // The game's answer at the core's initialisation: whether it starts through the frame.
    void SetFrameStartMode(INT_PTR mode) { m_FrameStartMode = mode; }
    BOOL UsesFrameStart() const { return m_FrameStartMode != 0; }

    BOOL IsGameIdle() const { return m_GameIdle; }
    void SetGameIdle(BOOL idle) { m_GameIdle = idle; }
    int MasterChair() const { return static_cast<int>(m_MasterChair); }
    void SetMasterChair(DWORD chair) { m_MasterChair = chair; }
    BOOL IsReadyAllowed() const { return m_ReadyAllowed; }
    void SetReservedValue(DWORD value) { m_ReservedValue = value; }

    // A game's scene or start: a game is on, and the next ready is the frame-start one.
    void OnGameOn();
    // The game ended with its text: idle, and the next ready is the plain one.
    void OnGameOver();
    void ForgetHostProposal() { m_HostProposalPending = FALSE; }
    // The room lets the player get ready, or not; a ready request that waited goes out now.
    void OnStartAllowed(BOOL allowed);
    // The local user's own seat record came: his proposal and ready request were the old seat's.
    void OnSeated();
    // The local user left: the game's state starts again.
    void OnLeft();

    BOOL SendReady();
    BOOL SendHostProposal(const void* data, int length, BOOL pendingReady);
    BOOL CancelHostProposal();
    BOOL RequestNewSeat();

private:
    IQuilletPartHost& m_Host;
    INT_PTR m_FrameStartMode = 0;
    BOOL m_GameIdle = TRUE;
    BOOL m_PlainReady = TRUE;
    BOOL m_ReadyAllowed = TRUE;
    BOOL m_ReadyPending = FALSE;
    BOOL m_HostProposalPending = FALSE;
    DWORD m_MasterChair = 0;
    DWORD m_ReservedValue = 0;
};

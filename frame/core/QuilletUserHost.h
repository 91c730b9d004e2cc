#pragma once
// What the handlers of the room's user commands see of the core beyond what every part sees: the
// table's game state they move (ready flags, countdowns, chair states, look-on permission), the
// chat lines and attention they raise, and what the local player's leaving ends.

#include "frame/core/QuilletPartHost.h"

class IQuilletUserHost : public virtual IQuilletPartHost {
public:
    // A line into the panel's chat, in the frame's notice colour; `text` may hold HTML.
    virtual void ShowSystemMessage(const char* text) = 0;
    // Brings the main window to the player's attention, flashing it when asked.
    virtual void RequestAttention(BOOL flash) = 0;
    // The local user's own seat record came: his pending proposal, ready request and look-on
    // exceptions belong to the old seat.
    virtual void OnLocalUserSeated() = 0;
    // The local user is leaving the table: the game's timers end and the message board empties.
    virtual void OnLocalUserLeaving() = 0;
    // The local user left: the table's users and the game's state start again.
    virtual void OnLocalUserLeft() = 0;
    // A user left: what was said to him now goes to everybody.
    virtual void ForgetChatTarget(WORD userIndex) = 0;
    virtual BOOL IsGameIdle() const = 0;
    virtual void SetGameIdle(BOOL idle) = 0;
    // Status of one chair (or of every chair, -1) whose user is known; the game hears of each.
    virtual void SetChairStatus(int chair, int status) = 0;
    // The countdowns of the chairs the user list's start rule names, and one chair's end.
    virtual void StartReadyCountdowns() = 0;
    virtual void StopReadyCountdown(int chair) = 0;
    // Look-on: who may watch the local player, the answer of the LookonFlag bits and the room's.
    virtual BOOL IsLookonAllowed(WORD userIndex) = 0;
    virtual void SetLookonAllowed(BOOL allowed) = 0;
    virtual void SetLookonPermission(BOOL allow, WORD userIndex) = 0;
    // Asks the room's game control, created on first use, for the room's name; "未知" until known.
    virtual const char* LearnRoomName() = 0;

protected:
    ~IQuilletUserHost() = default;
};

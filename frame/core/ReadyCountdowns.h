#pragma once
// The ready countdowns of the table, one slot per chair, each run by its own timer of the frame's
// main window (ids 74 to 79): a seated player who is not ready in time leaves the table.

#include "platform/base/Types.h"

#pragma pack(push, 1)
struct tagReadyCountdown {
    int nTimerId;
    int nInterval; // ms
    int bRepeat;
    int nCurrent;
    int nEnd;
    int nStart;
    int nStep;
    int bActive;
};
#pragma pack(pop)
static_assert(sizeof(tagReadyCountdown) == 32);

class CReadyCountdowns {
public:
    static constexpr int kSlots = 6;
    static constexpr UINT kFirstTimer = 74;
    static constexpr UINT kLastTimer = kFirstTimer + kSlots - 1;
    static constexpr int kDefaultStart = 30;

    // What one step of a slot gives.
    enum class Step { Idle, Report, Ended };

    CReadyCountdowns();

    void SetStartValue(int value) { m_nStartValue = value; }
    int StartValue() const { return m_nStartValue; }

    // Starts the chair's slot from the start value; false when it runs already or the chair is not
    // one of the slots.
    bool Start(int chair);
    // One second of the chair's slot. Report: `*value` is the new value to show. Ended: the end was
    // reached (the slot stopped unless it repeats). Idle: the slot is not running.
    Step Tick(int chair, int* value);
    // Stops the chair's slot; false when it was not running.
    bool Stop(int chair);
    bool IsActive(int chair) const;
    const tagReadyCountdown& Slot(int chair) const { return m_Slots[chair]; }

private:
    static bool IsChair(int chair) { return chair >= 0 && chair < kSlots; }

    tagReadyCountdown m_Slots[kSlots];
    int m_nStartValue = kDefaultStart;
};

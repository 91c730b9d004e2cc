/*
 * Keeps one countdown slot per chair as plain data: Start loads it, Tick moves it by its step, and
 * it ends at nEnd or on Stop. No timer is set or killed here, so the caller must run the timers
 * and act on what Tick returns.
 */
#include "frame/core/ReadyCountdowns.h"

namespace {

constexpr int kIntervalMs = 1000;

} // namespace

CReadyCountdowns::CReadyCountdowns() {
    for (int chair = 0; chair < kSlots; ++chair) {
        // Order of the fields matters here: the -1 is nStep, so a slot counts down.
        m_Slots[chair] = {static_cast<int>(kFirstTimer) + chair, kIntervalMs, 0, 0, 0, 0, -1, 0};
    }
}

bool CReadyCountdowns::Start(int chair) {
    if (!IsChair(chair) || m_Slots[chair].bActive) {
        return false;
    }
    tagReadyCountdown& slot = m_Slots[chair];
    slot.bRepeat = 0;
    slot.nInterval = kIntervalMs;
    slot.nEnd = 0;
    slot.nCurrent = m_nStartValue;
    slot.nStart = m_nStartValue;
    slot.bActive = 1;
    return true;
}

CReadyCountdowns::Step CReadyCountdowns::Tick(int chair, int* value) {
    if (!IsActive(chair)) {
        return Step::Idle;
    }
    tagReadyCountdown& slot = m_Slots[chair];
    // From 30 the first 29 ticks report 29 down to 1, and the 30th reaches 0 and ends.
    slot.nCurrent += slot.nStep;
    // A start value at or below the end (a game may set any) ends at the first step, never runs on.
    if (slot.nCurrent <= slot.nEnd) {
        if (slot.bRepeat) {
            slot.nCurrent = slot.nStart;
        } else {
            slot.bActive = 0;
        }
        return Step::Ended;
    }
    *value = slot.nCurrent;
    return Step::Report;
}

bool CReadyCountdowns::Stop(int chair) {
    if (!IsActive(chair)) {
        return false;
    }
    m_Slots[chair].bActive = 0;
    return true;
}

bool CReadyCountdowns::IsActive(int chair) const {
    return IsChair(chair) && m_Slots[chair].bActive != 0;
}

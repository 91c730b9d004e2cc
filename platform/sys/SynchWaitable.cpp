#include "platform/sys/SynchWaitable.h"

#include "platform/sys/Synch.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// The most objects one wait takes, as WaitForMultipleObjects allows.
constexpr std::size_t kMostObjects = MAXIMUM_WAIT_OBJECTS;

// How soon a wait notices that the owner of a mutex it waits for has died.
constexpr auto kPollSlice = std::chrono::milliseconds(25);

// One pass over the objects; the result when the wait is satisfied.
std::optional<DWORD> TryAny(std::span<SynchWaitable* const> objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        switch (objects[i]->TryTake()) {
        case SynchWaitable::Take::Yes:
            return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        case SynchWaitable::Take::Abandoned:
            return WAIT_ABANDONED_0 + static_cast<DWORD>(i);
        case SynchWaitable::Take::No:
            break;
        }
    }
    return std::nullopt;
}

std::optional<DWORD> TryAll(std::span<SynchWaitable* const> objects) {
    bool abandoned = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SynchWaitable::Take take = objects[i]->TryTake();
        if (take == SynchWaitable::Take::No) {
            for (std::size_t j = i; j-- > 0;) {
                objects[j]->Untake();
            }
            return std::nullopt;
        }
        abandoned = abandoned || take == SynchWaitable::Take::Abandoned;
    }
    return abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
}

} // namespace

DWORD SynchWaitable::Wait(std::span<SynchWaitable* const> objects, bool waitAll, DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    synch::Deadline deadline;
    if (milliseconds != INFINITE) {
        deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    }
    bool polling =
        std::any_of(objects.begin(), objects.end(), [](SynchWaitable* o) { return o->NeedsPolling(); });
    // Fixed arrays: a wait is on the path of every hand-off between threads, and allocates nothing.
    const std::size_t count = std::min(objects.size(), kMostObjects);
    objects = objects.first(count);
    std::array<synch::ChangeWord*, kMostObjects> wordStore;
    std::array<std::uint32_t, kMostObjects> seenStore;
    const std::span<synch::ChangeWord*> words(wordStore.data(), count);
    const std::span<std::uint32_t> seen(seenStore.data(), count);
    for (std::size_t i = 0; i < count; ++i) {
        words[i] = objects[i]->ChangeWord();
    }
    for (;;) {
        // The words are read before the objects are tested: a signal after the test changes a word,
        // so the sleep below returns at once instead of missing it.
        for (std::size_t i = 0; i < words.size(); ++i) {
            seen[i] = synch::LoadWord(words[i]);
        }
        if (auto result = waitAll ? TryAll(objects) : TryAny(objects)) {
            return *result;
        }
        auto now = Clock::now();
        if (deadline && now >= *deadline) {
            return WAIT_TIMEOUT;
        }
        synch::Deadline sleepUntil = deadline;
        if (waitAll) {
            // Giving back what was taken bumped the words: sleep on their new values, and look again
            // now and then for a signal that came in between.
            for (std::size_t i = 0; i < words.size(); ++i) {
                seen[i] = synch::LoadWord(words[i]);
            }
        }
        if (polling || waitAll) {
            sleepUntil = deadline ? std::min(*deadline, now + kPollSlice) : now + kPollSlice;
        }
        synch::WaitOnAny(words, seen, sleepUntil);
    }
}

} // namespace platform

#include "platform/user/WindowTable.h"

#include "platform/base/HotThreadLocal.h"
#include "platform/user/HandleAllocator.h"
#include "platform/user/Styles.h"

#include <algorithm>
#include <array>

namespace platform::user {

constinit std::atomic<WindowTable*> WindowTable::s_instance{nullptr};

WindowTable& WindowTable::MakeInstance() {
    static WindowTable* table = new WindowTable; // threads that end late still look windows up
    s_instance.store(table, std::memory_order_release);
    return *table;
}

// A thread mostly asks for the few windows it is busy with (a message posted, got and dispatched to
// one window; a control and the parent it notifies), and handles are never given twice: a window
// found stays the answer for its handle until a window leaves the table. The thread keeps what it
// found, so that a window it uses stays alive while it does.
namespace {

struct Found {
    HWND hwnd = nullptr;
    unsigned long removals = 0;
    std::shared_ptr<Window> window;
};

constexpr std::size_t kSlots = 8;

} // namespace

PLATFORM_HOT_THREAD_LOCAL constinit WindowTable::Last WindowTable::s_last[2];

const std::shared_ptr<Window>* WindowTable::Lookup(HWND hwnd) const {
    struct Slots {
        std::array<Found, kSlots> found;
        ~Slots() { s_last[0] = s_last[1] = Last{}; } // the windows they point to may go with them
    };
    thread_local Slots slots;
    // A handle's answer is kept in one of two slots, so that two handles in turn (a control and the
    // parent it notifies) never push each other out. Handles are numbered in turn, in steps of two:
    // neighbours take other slots.
    const std::size_t first = (HandleToDword(hwnd) >> 1) % kSlots;
    Found* const places[] = {&slots.found[first], &slots.found[(first + 1) % kSlots]};
    const unsigned long removals = m_removals.load(std::memory_order_acquire);
    Found* slot = nullptr;
    for (Found* place : places) {
        if (hwnd != nullptr && hwnd == place->hwnd && removals == place->removals) {
            slot = place;
        }
    }
    // After this answer the thread's answer before it stays, so its slot keeps its window.
    const Last before = hwnd != s_last[0].hwnd ? s_last[0] : s_last[1];
    if (slot == nullptr) {
        std::lock_guard lock(m_mutex);
        const auto it = m_windows.find(HandleToDword(hwnd));
        if (it == m_windows.end()) {
            return nullptr;
        }
        slot = places[places[0]->hwnd == before.hwnd ? 1 : 0];
        *slot = Found{hwnd, removals, it->second};
    }
    s_last[1] = before;
    s_last[0] = Last{hwnd, removals, slot->window.get()};
    return &slot->window;
}

std::shared_ptr<Window> WindowTable::Find(HWND hwnd) const {
    const std::shared_ptr<Window>* window = Lookup(hwnd);
    return window != nullptr ? *window : nullptr;
}

Window* WindowTable::FindRecentSlow(HWND hwnd) const {
    const std::shared_ptr<Window>* window = Lookup(hwnd);
    return window != nullptr ? window->get() : nullptr;
}

DWORD WindowTable::ThreadOf(HWND hwnd) const {
    const Window* window = FindRecent(hwnd);
    return window ? window->threadId : 0;
}

bool WindowTable::IsSelfOrDescendant(HWND hwnd, HWND ancestor) const {
    std::lock_guard lock(m_mutex);
    for (int depth = 0; hwnd != nullptr && depth < 4096; ++depth) {
        if (hwnd == ancestor) {
            return true;
        }
        const auto it = m_windows.find(HandleToDword(hwnd));
        if (it == m_windows.end()) {
            return false;
        }
        hwnd = it->second->parent;
    }
    return false;
}

std::vector<HWND>* WindowTable::SiblingsOf(const Window& window) {
    if (window.parent == nullptr) {
        return &m_topLevels;
    }
    const auto it = m_windows.find(HandleToDword(window.parent));
    return it == m_windows.end() ? nullptr : &it->second->children;
}

HWND WindowTable::Add(const std::shared_ptr<Window>& window) {
    std::lock_guard lock(m_mutex);
    DWORD number = 0;
    do {
        number = HandleAllocator::Instance().Next();
    } while (m_issued.count(number) != 0);
    window->handle = DwordToHandle<HWND>(number);
    m_issued.insert(number);
    m_windows.emplace(number, window);
    std::vector<HWND>* siblings = SiblingsOf(*window);
    if (window->parent != nullptr) {
        siblings->push_back(window->handle);
    } else {
        // In front of its band: top-most windows stay above the others.
        const bool topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
        auto pos = siblings->begin();
        if (!topmost) {
            pos = std::find_if(siblings->begin(), siblings->end(), [&](HWND h) {
                const auto it = m_windows.find(HandleToDword(h));
                return it != m_windows.end() && (it->second->exStyle & WS_EX_TOPMOST) == 0;
            });
        }
        siblings->insert(pos, window->handle);
    }
    return window->handle;
}

bool WindowTable::WasIssuedHere(HWND hwnd) const {
    std::lock_guard lock(m_mutex);
    return m_issued.count(HandleToDword(hwnd)) != 0;
}

void WindowTable::Remove(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(HandleToDword(hwnd));
    if (it == m_windows.end()) {
        return;
    }
    if (std::vector<HWND>* siblings = SiblingsOf(*it->second)) {
        std::erase(*siblings, hwnd);
    }
    m_windows.erase(it);
    m_removals.fetch_add(1, std::memory_order_release);
}

void WindowTable::ForgetThreadWindows(DWORD threadId) {
    std::lock_guard lock(m_mutex);
    std::vector<HWND> gone;
    for (const auto& [number, window] : m_windows) {
        if (window->threadId == threadId) {
            gone.push_back(window->handle);
        }
    }
    for (HWND hwnd : gone) {
        Remove(hwnd);
    }
}

std::vector<std::shared_ptr<Window>> WindowTable::All() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<Window>> all;
    all.reserve(m_windows.size());
    for (const auto& [number, window] : m_windows) {
        all.push_back(window);
    }
    return all;
}

} // namespace platform::user

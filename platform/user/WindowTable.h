#pragma once
// The windows of this process by handle, the z-order of the top-level windows, and the pointer
// position. One lock guards the table and every window's fields; it is never held while a window
// procedure runs, nor while a thread queue's lock is taken.

#include "platform/base/HotThreadLocal.h"
#include "platform/base/Types.h"
#include "platform/user/Window.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::user {

class WindowTable {
public:
    // Inline, one read once made: every posted message asks for the table twice.
    static WindowTable& Instance() {
        if (WindowTable* table = s_instance.load(std::memory_order_acquire)) [[likely]] {
            return *table;
        }
        return MakeInstance();
    }

    std::recursive_mutex& Mutex() { return m_mutex; }

    // The window of this process with that handle, or null.
    std::shared_ptr<Window> Find(HWND hwnd) const;
    // The same for a use right away on the calling thread: the thread's recent lookups hold the
    // window, so it lives at least until the thread's next lookup; no reference is counted.
    Window* FindRecent(HWND hwnd) const {
        const unsigned long removals = m_removals.load(std::memory_order_acquire);
        if (hwnd != nullptr) [[likely]] {
            if (hwnd == s_last[0].hwnd && removals == s_last[0].removals) [[likely]] {
                return s_last[0].window;
            }
            if (hwnd == s_last[1].hwnd && removals == s_last[1].removals) {
                return s_last[1].window;
            }
        }
        return FindRecentSlow(hwnd);
    }
    // The window's thread, 0 for a handle that is not a window of this process.
    DWORD ThreadOf(HWND hwnd) const;
    bool IsSelfOrDescendant(HWND hwnd, HWND ancestor) const;
    // Gives the window a new machine-unique handle and enters it (at the bottom of its parent's
    // children, or in front of the top-level windows of its band).
    HWND Add(const std::shared_ptr<Window>& window);
    // The handle was given to a window of this process (living or not): no other process has it.
    bool WasIssuedHere(HWND hwnd) const;
    // Takes the window out of the table and of its parent's children.
    void Remove(HWND hwnd);
    // Forgets the windows of a thread that ended, without messages.
    void ForgetThreadWindows(DWORD threadId);

    // Front first; guarded by Mutex().
    std::vector<HWND>& TopLevels() { return m_topLevels; }
    // The siblings list that holds the window: its parent's children or the top-level list.
    std::vector<HWND>* SiblingsOf(const Window& window);
    std::vector<std::shared_ptr<Window>> All() const;

    // Both coordinates in one word, read and written together (every posted message takes them).
    POINT CursorPos() const {
        const std::uint64_t packed = m_cursor.load(std::memory_order_relaxed);
        return POINT{static_cast<LONG>(static_cast<std::uint32_t>(packed)),
                     static_cast<LONG>(static_cast<std::uint32_t>(packed >> 32))};
    }
    void SetCursorPos(POINT pt) {
        const std::uint64_t y = static_cast<std::uint32_t>(pt.y);
        m_cursor.store(y << 32 | static_cast<std::uint32_t>(pt.x), std::memory_order_relaxed);
    }

private:
    WindowTable() = default;
    static WindowTable& MakeInstance();
    static std::atomic<WindowTable*> s_instance;
    // The calling thread's recent lookup of the handle, or null for no window.
    const std::shared_ptr<Window>* Lookup(HWND hwnd) const;
    Window* FindRecentSlow(HWND hwnd) const;
    // The thread's last two answers (the latest first), of those its recent lookups hold: a control
    // and the parent it notifies take turns. Nothing in them needs destroying, so that they are read
    // without a call (see HotThreadLocal.h).
    struct Last {
        HWND hwnd = nullptr;
        unsigned long removals = 0;
        Window* window = nullptr;
    };
    PLATFORM_HOT_THREAD_LOCAL constinit static Last s_last[2];
    mutable std::recursive_mutex m_mutex;
    std::unordered_map<DWORD, std::shared_ptr<Window>> m_windows;
    std::vector<HWND> m_topLevels;
    std::unordered_set<DWORD> m_issued;
    // Windows taken out of the table so far: what a thread's last lookup is checked against.
    std::atomic<unsigned long> m_removals{0};
    std::atomic<std::uint64_t> m_cursor{0};
};

} // namespace platform::user

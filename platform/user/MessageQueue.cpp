#include "platform/user/MessageQueue.h"

#include "platform/base/CurrentThread.h"
#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/user/KeyboardState.h"
#include "platform/user/NonClientPaint.h"
#include "platform/user/RemoteWindows.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Window.h"
#include "platform/user/WindowScrollBars.h"
#include "platform/user/WindowTable.h"

#include <map>
#include <mutex>
#include <string>

using platform::user::MessageFilter;
using platform::user::ThreadQueue;
using platform::user::WindowTable;

namespace {

// Posts to every top-level window of this process. Out of line: PostMessage's common case then
// needs no room for what it holds.
[[gnu::noinline]] BOOL Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
    for (const auto& window : WindowTable::Instance().All()) {
        if (window->parent == nullptr) {
            if (auto queue = window->queue.lock()) {
                queue->Post(window->handle, message, wParam, lParam);
            }
        }
    }
    return TRUE;
}

bool SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs, LRESULT* result) {
    const platform::user::Window* window = WindowTable::Instance().FindRecent(hwnd);
    if (!window && message == WM_COPYDATA && lParam != 0) {
        // The one message that reaches another process's window: its data goes over as a copy.
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        return platform::user::RemoteWindows::Instance().CopyData(hwnd, wParam, copy->dwData, copy->lpData,
                                                                  copy->cbData, result);
    }
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (window->threadId == GetCurrentThreadId()) {
        *result = platform::user::CallWindowProcOf(*window, message, wParam, lParam);
        return true;
    }
    auto target = window->queue.lock();
    if (!target) {
        return false;
    }
    return target->Send(*ThreadQueue::Current(), hwnd, message, wParam, lParam, timeoutMs, result);
}

bool CheckFilter(HWND hwnd) {
    if (hwnd != nullptr && hwnd != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) &&
        WindowTable::Instance().FindRecent(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

} // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) {
        return ThreadQueue::OfThisThread().Post(nullptr, message, wParam, lParam) ? TRUE : FALSE;
    }
    if (hwnd == HWND_BROADCAST) {
        return Broadcast(message, wParam, lParam);
    }
    const platform::user::Window* window = WindowTable::Instance().FindRecent(hwnd);
    ThreadQueue* own = ThreadQueue::OfThisThreadIfAny();
    if (window != nullptr && own != nullptr && window->threadId == own->ThreadId()) {
        return own->PostFromThisThread(hwnd, message, wParam, lParam) ? TRUE : FALSE;
    }
    auto queue = window ? window->queue.lock() : nullptr;
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return queue->Post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = ThreadQueue::ForThread(threadId);
    if (!queue || !queue->Post(nullptr, message, wParam, lParam)) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    return SendTo(hwnd, message, wParam, lParam, INFINITE, &result) ? result : 0;
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeoutMs,
                           DWORD_PTR* result) {
    LRESULT answer = 0;
    const bool handled =
        SendTo(hwnd, message, wParam, lParam, timeoutMs == INFINITE ? INFINITE - 1 : timeoutMs, &answer);
    if (result != nullptr) {
        *result = static_cast<DWORD_PTR>(answer);
    }
    return handled ? TRUE : FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    // Everything but the loop's common case, out of line: that case then saves no registers.
    const auto filteredOrWaiting = [](LPMSG msg, HWND hwnd, UINT min, UINT max) __attribute__((noinline)) {
        if (msg == nullptr || !CheckFilter(hwnd)) {
            return BOOL{-1};
        }
        ThreadQueue::OfThisThread().Get(msg, MessageFilter{hwnd, min, max}, true, true);
        return msg->message == WM_QUIT ? FALSE : TRUE;
    };
    // The common case: no filter, and one of the thread's own posts waiting. The arguments are
    // tested as they came (in registers): a filter built first and tested would be read back from
    // memory as one word where it was stored as two, which stalls.
    if (msg != nullptr && hwnd == nullptr && (filterMin | filterMax) == 0 &&
        ThreadQueue::OfThisThread().TakeOwnFront(msg)) [[likely]] {
        return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    return filteredOrWaiting(msg, hwnd, filterMin, filterMax);
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr || !CheckFilter(hwnd)) {
        return FALSE;
    }
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    return ThreadQueue::OfThisThread().Get(msg, MessageFilter{hwnd, filterMin, filterMax}, remove, false)
               ? TRUE
               : FALSE;
}

BOOL WaitMessage() {
    ThreadQueue::Current()->WaitForInput();
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    return msg != nullptr && platform::user::TranslateKeyMessage(*msg) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a callback that a timer of this thread was set with is called: a posted WM_TIMER with
        // an address of someone's choosing is not.
        const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (ThreadQueue::OfThisThread().HasTimerProc(msg->hwnd, msg->wParam, proc)) {
            proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        }
        return 0;
    }
    if (msg->hwnd == nullptr) {
        return 0;
    }
    // Only windows of this thread press their scroll bars and caption buttons.
    if (IsMouseMessage(msg->message) &&
        (platform::user::TrackScrollBarMouse(*msg) || platform::user::TrackCaptionButtonMouse(*msg))) {
        return 0; // the mouse belongs to a scroll bar or caption button of the frame while it is pressed
    }
    const platform::user::Window* window = WindowTable::Instance().FindRecent(msg->hwnd);
    const ThreadQueue* own = ThreadQueue::OfThisThreadIfAny();
    if (window == nullptr || own == nullptr || window->threadId != own->ThreadId()) {
        return 0;
    }
    return platform::user::CallWindowProcOf(*window, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    ThreadQueue::Current()->PostQuit(exitCode);
}

DWORD GetMessageTime() {
    return ThreadQueue::Current()->LastMessageTime();
}

DWORD GetMessagePos() {
    const POINT pt = ThreadQueue::Current()->LastMessagePos();
    return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::mutex* mutex = new std::mutex;
    static auto* numbers = new std::map<std::string, UINT>;
    std::lock_guard lock(*mutex);
    const std::string key = platform::GbkToLower(name);
    const auto it = numbers->find(key);
    if (it != numbers->end()) {
        return it->second;
    }
    const UINT number = 0xC000 + static_cast<UINT>(numbers->size());
    if (number > 0xFFFF) {
        return 0;
    }
    numbers->emplace(key, number);
    return number;
}

BOOL InSendMessage() {
    return ThreadQueue::Current()->InSend() ? TRUE : FALSE;
}

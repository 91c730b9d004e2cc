/*
 * Holds the process's clipboard as a map from format to global memory block, guarded by one mutex.
 * Opening records the calling thread, and setting, emptying, getting and closing check for it.
 * Setting or emptying marks the contents changed, and closing then passes the text to the
 * presenter. Reads go the other way: they first let the presenter replace the contents with
 * another program's text.
 */
#include "platform/user/Clipboard.h"

#include "platform/base/CurrentThread.h"
#include "platform/base/LastError.h"
#include "platform/user/GlobalMemory.h"
#include "platform/user/Presenter.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace {

struct ClipboardState {
    std::mutex mutex;
    // 0 while the clipboard is closed.
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    bool changed = false; // since it was opened
    std::map<UINT, HANDLE> data;
};

ClipboardState& TheClipboard() {
    static ClipboardState* state = new ClipboardState;
    return *state;
}

bool OpenHere(const ClipboardState& state) {
    if (state.openThread != ::GetCurrentThreadId()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    return true;
}

void Drop(ClipboardState& state, UINT format) {
    const auto it = state.data.find(format);
    if (it != state.data.end()) {
        GlobalFree(it->second);
        state.data.erase(it);
    }
}

// When another program holds the desktop's clipboard, its text replaces what this process kept.
void Refresh(ClipboardState& state) {
    auto* presenter = platform::user::CurrentPresenter();
    std::optional<std::string> text;
    // Changes made since the opening win over foreign text until closing has handed them out. A
    // true answer without text still empties the clipboard.
    if (state.changed || presenter == nullptr || !presenter->ForeignClipboard(text)) {
        return;
    }
    for (auto& [format, memory] : state.data) {
        GlobalFree(memory);
    }
    state.data.clear();
    state.owner = nullptr;
    if (text) {
        state.data[CF_TEXT] = platform::user::TextBlock(*text);
    }
}

} // namespace

namespace platform::user {

HANDLE TextBlock(const std::string& gbk) {
    // One byte more for the terminator: a text of 3 bytes asks for 4.
    HANDLE memory = GlobalAlloc(GMEM_MOVEABLE, gbk.size() + 1);
    if (auto* bytes = static_cast<char*>(GlobalLock(memory))) {
        std::memcpy(bytes, gbk.data(), gbk.size());
        bytes[gbk.size()] = '\0';
        GlobalUnlock(memory);
    }
    return memory;
}

std::optional<std::string> TextOf(HANDLE memory) {
    const auto* bytes = static_cast<const char*>(GlobalLock(memory));
    if (bytes == nullptr) {
        return std::nullopt;
    }
    // The block's size bounds the search, so a block without a terminator is not read past its
    // end.
    std::string text(bytes, strnlen(bytes, GlobalSize(memory)));
    GlobalUnlock(memory);
    return text;
}

} // namespace platform::user

BOOL OpenClipboard(HWND newOwner) {
    ClipboardState& state = TheClipboard();
    std::lock_guard lock(state.mutex);
    const DWORD self = ::GetCurrentThreadId();
    if (state.openThread != 0 && state.openThread != self) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The thread that has it open may open it again, and what it changed so far stays marked for
    // the desktop. A single close ends it, however many openings came before.
    if (state.openThread == 0) {
        state.changed = false;
    }
    state.openThread = self;
    state.openWindow = newOwner;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& state = TheClipboard();
    std::lock_guard lock(state.mutex);
    if (!OpenHere(state)) {
        return FALSE;
    }
    state.openThread = 0;
    state.openWindow = nullptr;
    if (state.changed) {
        state.changed = false;
        if (auto* presenter = platform::user::CurrentPresenter()) {
            const auto it = state.data.find(CF_TEXT);
            // With no CF_TEXT block the presenter is told there is no text. The mutex is held
            // during the call, so a presenter that called these functions back on this thread
            // would deadlock.
            presenter->ClipboardChanged(it != state.data.end() ? platform::user::TextOf(it->second)
                                                               : std::nullopt);
        }
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = TheClipboard();
    std::lock_guard lock(state.mutex);
    if (!OpenHere(state)) {
        return FALSE;
    }
    for (auto& [format, memory] : state.data) {
        GlobalFree(memory);
    }
    state.data.clear();
    // This is the window named at the opening, which may be null.
    state.owner = state.openWindow;
    state.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    ClipboardState& state = TheClipboard();
    std::lock_guard lock(state.mutex);
    if (!OpenHere(state)) {
        return nullptr;
    }
    // GlobalSize gives 0 for a handle that names no block, so that is refused too. On failure the
    // block remains the caller's to free.
    if (memory == nullptr || GlobalSize(memory) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Drop(state, format);
    state.data[format] = memory;
    state.changed = true;
    return memory;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& state = TheClipboard();
    std::lock_guard lock(state.mutex);
    if (!OpenHere(state)) {
        return nullptr;
    }
    Refresh(state);
    const auto it = state.data.find(format);
    return it != state.data.end() ? it->second : nullptr;
}

// Needs no opening, unlike GetClipboardData, but may also swap the contents for foreign text
// before it answers.
BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& state = TheClipboard();
    std::lock_guard lock(state.mutex);
    Refresh(state);
    return state.data.count(format) != 0 ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
    ClipboardState& state = TheClipboard();
    std::lock_guard lock(state.mutex);
    return state.owner;
}

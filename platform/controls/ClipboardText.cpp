/*
 * Puts text on the clipboard, reads it back or empties it, with each call opening and closing the
 * clipboard itself; when it can't be opened, nothing changes.
 */
#include "platform/controls/ClipboardText.h"

#include "platform/user/Clipboard.h"
#include "platform/user/GlobalMemory.h"

namespace platform {

// Through the program's clipboard, which the desktop shares where there is one.
void SetClipboardText(const std::string& gbk) {
    if (!::OpenClipboard(nullptr)) {
        return;
    }
    ::EmptyClipboard();
    HANDLE memory = platform::user::TextBlock(gbk);
    // A successful SetClipboardData takes over the block, so it is freed here only on failure.
    if (memory != nullptr && ::SetClipboardData(CF_TEXT, memory) == nullptr) {
        ::GlobalFree(memory);
    }
    ::CloseClipboard();
}

std::optional<std::string> GetClipboardText() {
    if (!::OpenClipboard(nullptr)) {
        return std::nullopt;
    }
    // Read before closing, while the handle is still the clipboard's to lend.
    std::optional<std::string> text = platform::user::TextOf(::GetClipboardData(CF_TEXT));
    ::CloseClipboard();
    return text;
}

void EmptyClipboardText() {
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

} // namespace platform

#pragma once
// The clipboard. Text (CF_TEXT) is GBK here; where a presenter joins the desktop's clipboard, the
// text goes out and comes in through it (UTF-8 on X11), so other programs paste what this one
// copied and the other way round. Other formats stay inside the process. Without a presenter that
// joins a desktop, the clipboard is the process's own.

#include "platform/base/Types.h"

#include <optional>
#include <string>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;

constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// One thread at a time has the clipboard open; another gets FALSE (ERROR_ACCESS_DENIED).
BOOL OpenClipboard(HWND newOwner);
// Hands what was set since the opening to the desktop.
BOOL CloseClipboard();
// Frees what the clipboard holds; the window that opened it becomes its owner.
BOOL EmptyClipboard();
// The clipboard takes the block (GlobalAlloc) and frees it later; the block is returned. A null
// block (rendering on request) is not offered and fails.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The clipboard's block, which stays the clipboard's; null when the format is not there.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();

namespace platform::user {

// A clipboard block (GlobalAlloc) holding the text and its terminator; null when memory is short.
HANDLE TextBlock(const std::string& gbk);
// The text of a block, up to its terminator or its end; nothing for a handle that names no block.
std::optional<std::string> TextOf(HANDLE memory);

} // namespace platform::user

#include "lobby/core/web/HtmlViewEx.h"

#include "platform/user/VirtualKeys.h"

#include <cstring>
#include <string_view>

IMPLEMENT_DYNCREATE(CHtmlViewEx, CHtmlView)

namespace {

constexpr std::string_view kLinkScheme = "chatsink://";
constexpr std::string_view kEnterRoom = "enterroom/";

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != start[i]) {
            return false;
        }
    }
    return true;
}

// A decimal number of at most nine digits, above 0, up to `end` or the text's end; the rest in
// `text`.
bool ReadNumber(std::string_view& text, char end, DWORD& number) {
    std::size_t digits = 0;
    DWORD value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        if (digits == 9) {
            return false;
        }
        value = value * 10 + static_cast<DWORD>(text[digits] - '0');
        ++digits;
    }
    if (digits == 0 || value == 0) {
        return false;
    }
    text.remove_prefix(digits);
    if (!text.empty()) {
        if (text.front() != end) {
            return false;
        }
        text.remove_prefix(1);
    }
    number = value;
    return true;
}

} // namespace

BOOL CHtmlViewEx::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        // The character message goes to the page as well, so that Enter submits its form.
        ::TranslateMessage(pMsg);
    }
    return CHtmlView::PreTranslateMessage(pMsg);
}

BOOL CHtmlViewEx::ReadRoomLink(LPCSTR url, DWORD& kindID, DWORD& serverID) {
    if (url == nullptr) {
        return FALSE;
    }
    std::string_view text(url, ::strnlen(url, 1024));
    if (!StartsWithNoCase(text, kLinkScheme)) {
        return FALSE;
    }
    text.remove_prefix(kLinkScheme.size());
    if (!StartsWithNoCase(text, kEnterRoom)) {
        return FALSE;
    }
    text.remove_prefix(kEnterRoom.size());
    DWORD kind = 0, server = 0;
    // The engine may end the address with a slash of its own.
    if (!ReadNumber(text, '/', kind) || !ReadNumber(text, '/', server) || !text.empty()) {
        return FALSE;
    }
    kindID = kind;
    serverID = server;
    return TRUE;
}

void CHtmlViewEx::OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR, BOOL* pbCancel) {
    if (lpszURL == nullptr || !StartsWithNoCase(lpszURL, kLinkScheme)) {
        return;
    }
    // A lobby link is never a page to load, whether or not the lobby understands it.
    if (pbCancel != nullptr) {
        *pbCancel = TRUE;
    }
    DWORD kind = 0, server = 0;
    if (ReadRoomLink(lpszURL, kind, server)) {
        if (CWnd* top = GetTopLevelParent()) {
            top->PostMessage(WM_PAGE_ENTER_ROOM, kind, static_cast<LPARAM>(server));
        }
    }
}

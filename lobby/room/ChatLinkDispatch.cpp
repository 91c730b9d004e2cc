/*
 * Turns a chat link's keyword and text value into one call on IChatLinkActions, or into none when
 * the value does not suit. DispatchChatLink normalises the keyword through ChatLinkKeyword, while
 * the menu path compares it as given. Both read user ids through Number and refuse the id 0.
 */
#include "lobby/room/ChatLinkDispatch.h"

#include "platform/base/Gbk.h"
#include "platform/web/WebAddressPolicy.h"

#include <charconv>
#include <cstring>
#include <optional>

namespace {

// A decimal number that is the whole value and fits 32 bits.
std::optional<DWORD> Number(LPCSTR value) {
    const char* end = value + std::strlen(value);
    DWORD number = 0;
    const auto [at, error] = std::from_chars(value, end, number);
    // Stopping before the end rejects "12a", and overflow is reported as an error: "4294967295"
    // passes, "4294967296" does not.
    if (error != std::errc() || at != end || at == value) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::string ChatLinkKeyword(LPCSTR keyword) {
    std::string text = platform::GbkToLower(keyword != nullptr ? keyword : "");
    while (!text.empty() && text.back() == '\\') {
        text.pop_back();
    }
    return text;
}

void DispatchChatLink(LPCSTR keyword, LPCSTR value, IChatLinkActions& actions) {
    const std::string key = ChatLinkKeyword(keyword);
    // Comes before the empty-value test, which would otherwise swallow this link.
    if (key == "showspeaker") {
        actions.UseSpeaker();
        return;
    }
    if (value == nullptr || value[0] == '\0') {
        return;
    }
    if (key == "corvaneurl") {
        if (platform::web::IsWebAddress(value)) {
            actions.NavigateWeb(value);
        }
    } else if (key == "user") {
        if (const auto id = Number(value); id && *id != 0) {
            actions.PrivateChatWith(*id);
        }
    } else if (key == "specialprop") {
        // The bound keeps the cast to int from giving a negative kind; 0 is passed on here, unlike
        // a user id of 0.
        if (const auto kind = Number(value); kind && *kind <= 0x7FFFFFFF) {
            actions.SelectSpecialProp(static_cast<int>(*kind));
        }
    }
}

void DispatchChatLinkMenu(int x, int y, LPCSTR keyword, LPCSTR value, IChatLinkActions& actions) {
    if (keyword == nullptr || std::strcmp(keyword, "user") != 0 || value == nullptr) {
        return;
    }
    if (const auto id = Number(value); id && *id != 0) {
        actions.ShowUserMenu(*id, x, y);
    }
}

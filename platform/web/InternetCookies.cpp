/*
 * Keeps the program's cookies in one list under one lock, each stamped with a counter that rises
 * at every successful set. InternetSetCookie checks and stores a cookie; CookiesSetSince hands a
 * reader those stamped after its last visit.
 */
#include "platform/web/InternetCookies.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

struct Entry {
    platform::web::StoredCookie cookie;
    // The value of g_generation when this cookie was last set.
    unsigned long long generation;
};

std::mutex g_lock;
std::vector<Entry> g_cookies;
unsigned long long g_generation = 0;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The host of an http or https address, lower case; empty for any other.
std::string SiteHost(const std::string& url, bool& secure) {
    const std::string lower = Lower(url);
    std::size_t start = 0;
    if (lower.rfind("http://", 0) == 0) {
        start = 7;
        secure = false;
    } else if (lower.rfind("https://", 0) == 0) {
        start = 8;
        secure = true;
    } else {
        return {};
    }
    // Without a delimiter the count is still large enough to take the rest of the text.
    std::string authority = lower.substr(start, lower.find_first_of("/?#", start) - start);
    // With no '@', rfind gives npos, and npos + 1 is 0, so nothing is erased.
    authority.erase(0, authority.rfind('@') + 1); // no user part
    // A bracketed IPv6 host contains colons itself, so it is cut after ']' and not at the first
    // ':'.
    if (!authority.empty() && authority[0] == '[') {
        return authority.substr(0, authority.find(']') + 1);
    }
    return authority.substr(0, authority.find(':'));
}

} // namespace

BOOL InternetSetCookie(LPCSTR url, LPCSTR name, LPCSTR data) {
    if (url == nullptr || name == nullptr || name[0] == '\0') {
        return FALSE;
    }
    platform::web::StoredCookie cookie;
    cookie.host = SiteHost(url, cookie.secure);
    cookie.name = name;
    const std::string text = data != nullptr ? data : "";
    cookie.value = text.substr(0, text.find(';'));
    // A name or value that would end the cookie header early is not a cookie.
    const auto unfit = [](const std::string& s) { return s.find_first_of(";\r\n") != std::string::npos; };
    if (cookie.host.empty() || unfit(cookie.name) || cookie.name.find('=') != std::string::npos ||
        unfit(cookie.value)) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    ++g_generation;
    // Host and name alone make the key: setting the same cookie from an https address also
    // replaces its secure flag.
    auto same = std::find_if(g_cookies.begin(), g_cookies.end(), [&](const Entry& entry) {
        return entry.cookie.host == cookie.host && entry.cookie.name == cookie.name;
    });
    if (same != g_cookies.end()) {
        same->cookie = cookie;
        same->generation = g_generation;
    } else {
        g_cookies.push_back(Entry{cookie, g_generation});
    }
    return TRUE;
}

namespace platform::web {

std::vector<StoredCookie> CookiesSetSince(unsigned long long& generation) {
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<StoredCookie> cookies;
    for (const Entry& entry : g_cookies) {
        if (entry.generation > generation) {
            cookies.push_back(entry.cookie);
        }
    }
    // Read under the same lock as the list, so a cookie set later has a higher stamp and is
    // returned next time.
    generation = g_generation;
    return cookies;
}

} // namespace platform::web

// The program's cookie store: the site a cookie belongs to, what is refused, and the cookies a
// control has not handed to its host yet.

#include "platform/web/InternetCookies.h"

#include <gtest/gtest.h>

namespace {

TEST(InternetCookies, KeepsTheSiteHostAndHandsOnlyNewOnesOn) {
    unsigned long long seen = 0;
    platform::web::CookiesSetSince(seen); // whatever other tests left
    struct Case {
        const char* url;
        const char* name;
        const char* data;
        bool stored;
        const char* host;
        bool secure;
        const char* value;
    } cases[] = {
        {"http://127.0.0.1:8080/MyGames/", "PcSn", "1,2,3,", true, "127.0.0.1", false, "1,2,3,"},
        {"HTTPS://User@Games.Example:443?x", "Seen", "yes; path=/", true, "games.example", true, "yes"},
        {"http://[::1]:81/", "V6", "1", true, "[::1]", false, "1"},
        {"file:///tmp/page.html", "PcSn", "1", false, "", false, ""},
        {"http:///nohost", "PcSn", "1", false, "", false, ""},
        {"http://127.0.0.1/", "", "1", false, "", false, ""},
        {"http://127.0.0.1/", "a=b", "1", false, "", false, ""},
        {"http://127.0.0.1/", "Line", "one\r\nSet-Cookie: x", false, "", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InternetSetCookie(c.url, c.name, c.data) != FALSE, c.stored) << c.url << " " << c.name;
        const auto added = platform::web::CookiesSetSince(seen);
        ASSERT_EQ(added.size(), c.stored ? 1u : 0u) << c.url;
        if (c.stored) {
            EXPECT_EQ(added[0].host, c.host);
            EXPECT_EQ(added[0].secure, c.secure);
            EXPECT_EQ(added[0].name, c.name);
            EXPECT_EQ(added[0].value, c.value);
        }
    }
    // The same name for the same site replaces the value and counts as new again.
    EXPECT_TRUE(InternetSetCookie("http://127.0.0.1:9/other", "PcSn", "4,5,"));
    auto again = platform::web::CookiesSetSince(seen);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].value, "4,5,");
    unsigned long long fresh = 0;
    std::size_t pcsn = 0;
    for (const auto& cookie : platform::web::CookiesSetSince(fresh)) {
        pcsn += cookie.host == "127.0.0.1" && cookie.name == "PcSn" ? 1 : 0;
    }
    EXPECT_EQ(pcsn, 1u);
}

} // namespace

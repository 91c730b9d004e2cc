// Text into HTML: markup characters become entities, everything else, GBK included, stays.

#include "platform/base/HtmlEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HtmlEscapeTest, MarkupCharactersBecomeEntitiesAndTheRestStays) {
    struct Case {
        std::string text;
        std::string html;
    };
    const Case cases[] = {
        {"<b>hi</b>", "&lt;b&gt;hi&lt;/b&gt;"},
        {"a & b", "a &amp; b"},
        {"&lt;", "&amp;lt;"}, // an entity typed as text shows as typed
        {"say \"it's\"", "say &quot;it&#39;s&quot;"},
        {"<img src='x' onerror=\"y\">", "&lt;img src=&#39;x&#39; onerror=&quot;y&quot;&gt;"},
        {"中文<国>", "中文&lt;国&gt;"},
        {std::string("a\0<", 3), std::string("a\0&lt;", 6)}, // a zero is no end here
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::EscapeHtml(c.text), c.html) << c.text;
    }
}

} // namespace

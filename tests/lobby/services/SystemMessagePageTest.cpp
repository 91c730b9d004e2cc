// The room strip's page of a notice, byte for byte: the tags it drops, the markup it keeps, what it
// escapes, where a long page is cut; and the strip's guard, which lets only its own pages load and
// opens web links outside as one argument.

#include "lobby/services/SystemMessagePage.h"
#include "lobby/services/DlgAdBar.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/user/User.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string kHead =
    "<body scroll=no style=\"text-align: right;margin-left:0px;margin-top:0px;background-color:#ffffff;"
    "border-style:none;font:9pt;\"><style type=\"text/css\">a:visited{color:#0000FF;}</style>";

TEST(SystemMessagePage, TheSystemTagBoldAndBreaksLeaveJustTheWord) {
    EXPECT_EQ(SystemMessagePage("【系统消息】<b>欢迎</b><br>"), kHead + "欢迎</body>");
    EXPECT_EQ(CleanSystemMessage("a</br>b<br>c<B>d"), "abc<B>d") << "exact and case-sensitive";
    // The removal works on whole characters: a trail byte never starts a match.
    const std::string tricky = "\xA1\xBE\xCF\xB5"; // "【" then "系": the tag's first bytes shifted
    EXPECT_EQ(CleanSystemMessage(tricky), tricky);
}

TEST(SystemMessagePage, OnlyWebLinksAndFontColoursStayMarkup) {
    const struct {
        const char* notice;
        const char* body;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
        {"<a href=\"http://127.0.0.1/a?b=1&c=2\">链接</a>",
         "<a href=\"http://127.0.0.1/a?b=1&c=2\">链接</a>"},
        {"<A HREF='https://x.example/'>x</A>", "<a href=\"https://x.example/\">x</a>"},
        {"<a href=\"javascript:alert(1)\">x</a>",
         "&lt;a href=&quot;javascript:alert(1)&quot;&gt;x&lt;/a&gt;"},
        {"<a href=\"http://x\" onclick=\"f()\">x</a>",
         "&lt;a href=&quot;http://x&quot; onclick=&quot;f()&quot;&gt;x&lt;/a&gt;"},
        {"<a href='http://x/\"><script>'>y</a>", "<a href=\"http://x/&quot;&gt;&lt;script&gt;\">y</a>"},
        {"<font color=\"#ff0000\">红</font>", "<font color=\"#ff0000\">红</font>"},
        {"<FONT COLOR=blue>蓝</FONT>", "<font color=\"blue\">蓝</font>"},
        {"<font color=\"red;background:url(x)\">z</font>",
         "&lt;font color=&quot;red;background:url(x)&quot;&gt;z&lt;/font&gt;"},
        {"<a href=\"https://y\">y", "<a href=\"https://y\">y</a>"},
        {"</a>x", "&lt;/a&gt;x"},
        {"<a href=\"http://a\">1<font color=blue>2</a>",
         "<a href=\"http://a\">1<font color=\"blue\">2&lt;/a&gt;</font></a>"},
        {"a & b&nbsp;&#39;&#x4e2d;&bogus", "a &amp; b&nbsp;&#39;&#x4e2d;&amp;bogus"},
        {"\"引号\" 1 > 0", "&quot;引号&quot; 1 &gt; 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemMessageHtml(c.notice), c.body) << platform::GbkToUtf8(c.notice);
        EXPECT_EQ(SystemMessagePage(c.notice), kHead + c.body + "</body>");
    }
}

TEST(SystemMessagePage, ALongPageIsCutAt2047BytesOnAWholePiece) {
    // Plain text: cut exactly there, the closing part gone with the rest.
    const std::string plain = SystemMessagePage(std::string(3000, 'a'));
    EXPECT_EQ(plain, kHead + std::string(SYSTEM_MESSAGE_PAGE_LIMIT - kHead.size(), 'a'));
    // Double-byte characters: never half of one.
    std::string chinese;
    for (int i = 0; i < 1500; ++i) {
        chinese += "中";
    }
    const std::string cut = SystemMessagePage(chinese);
    EXPECT_LE(cut.size(), SYSTEM_MESSAGE_PAGE_LIMIT);
    EXPECT_GE(cut.size(), SYSTEM_MESSAGE_PAGE_LIMIT - 1);
    EXPECT_EQ((cut.size() - kHead.size()) % 2, 0u);
    EXPECT_EQ(platform::GbkPrefixLength(cut, cut.size()), cut.size());
    // Escapes: never half of one.
    const std::string amps = SystemMessagePage(std::string(1000, '&'));
    EXPECT_LE(amps.size(), SYSTEM_MESSAGE_PAGE_LIMIT);
    EXPECT_EQ((amps.size() - kHead.size()) % 5, 0u) << "whole &amp; only";
}

TEST(SystemMessagePage, OnlyTheStripsOwnBlankPageLoads) {
    EXPECT_TRUE(IsStripOwnAddress("about:blank"));
    for (const char* other : {"", "about:blank#x", "about:blankx", "ABOUT:BLANK",
                              "http://127.0.0.1/about:blank", "javascript:about:blank"}) {
        EXPECT_FALSE(IsStripOwnAddress(other)) << other;
    }
}

TEST(DlgAdBarGuard, OtherAddressesAreCancelledAndOnlyWebPagesOpenOutsideAsOneArgument) {
    test::TempFolders folders;
    test::RecordingLauncher launcher(folders);
    CDlgAdBar bar(nullptr);
    const struct {
        const char* url;
        bool cancelled;
    } cases[] = {
        {"about:blank", false},
        {"javascript:alert(1)", true},
        {"file:///etc/passwd", true},
        {"http://127.0.0.1/a?x=1&y=';reboot;$(id)'", true},
        {"https://127.0.0.1/about:blank", true},
    };
    for (const auto& c : cases) {
        BOOL cancel = FALSE;
        bar.OnBeforeNavigate2(c.url, "", &cancel);
        EXPECT_EQ(cancel != FALSE, c.cancelled) << c.url;
    }
    BOOL cancel = FALSE;
    bar.OnNewWindow("http://127.0.0.1/new", &cancel);
    EXPECT_TRUE(cancel) << "the strip never lets the control open a window of its own";
    // The opener starts detached: the order of the starts is the desktop's.
    auto starts = launcher.Starts(3);
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, (std::vector<std::vector<std::string>>{{"http://127.0.0.1/a?x=1&y=';reboot;$(id)'"},
                                                             {"http://127.0.0.1/new"},
                                                             {"https://127.0.0.1/about:blank"}}));
}

// The strip's link area: the hover flag follows the cursor in and out, and a press inside opens the
// link member outside (web pages only); outside it, or with no area, a press does nothing.
TEST(DlgAdBarLinkArea, APressInsideOpensTheLinkOutsideAndTheHoverFollowsTheCursor) {
    platform::display::InstallPresenter();
    test::TempFolders folders;
    test::RecordingLauncher launcher(folders);
    const HWND host = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 100);
    CDlgAdBar bar(nullptr);
    ASSERT_TRUE(bar.CreateBar(CWnd::FromHandle(host)));
    bar.SetLink("https://127.0.0.1/notice?id=1&x=';id'");
    const auto press = [&](int x) { ::SendMessage(bar.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(x, 5)); };
    const auto move = [&](int x) { ::SendMessage(bar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, 5)); };

    press(20); // no area yet
    move(20);
    EXPECT_FALSE(bar.IsHovering());
    bar.SetLinkArea(RECT{10, 0, 60, 16});
    move(20);
    EXPECT_TRUE(bar.IsHovering());
    move(100);
    EXPECT_FALSE(bar.IsHovering());
    move(30);
    ::SendMessage(bar.m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(bar.IsHovering());
    press(100);
    press(30);
    bar.SetLink("javascript:alert(1)");
    press(30);
    EXPECT_EQ(launcher.Starts(1),
              (std::vector<std::vector<std::string>>{{"https://127.0.0.1/notice?id=1&x=';id'"}}));
    bar.DestroyWindow();
    ::DestroyWindow(host);
}

} // namespace

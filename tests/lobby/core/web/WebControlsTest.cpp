// The lobby's additions to the web browser control and its web view, without a display: right
// clicks are taken before the page, Enter is translated for the page, the page's size comes from
// its script function or not at all, and a page's room link reaches the view's top-level window.

#include "lobby/core/web/HtmlViewEx.h"
#include "lobby/core/web/WebBrowser2.h"
#include "platform/user/VirtualKeys.h"
#include "tests/platform/web/PageServer.h"
#include "tests/platform/web/WebEventRecorder.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kPageLimitMs = 120000;

TEST(WebBrowser2, RightClicksAreTakenUnlessAllowed) {
    CWebBrowser2 browser;
    const struct {
        UINT message;
        BOOL allow;
        BOOL taken;
    } cases[] = {
        {WM_RBUTTONDOWN, FALSE, TRUE},  {WM_RBUTTONDBLCLK, FALSE, TRUE}, {WM_RBUTTONUP, FALSE, FALSE},
        {WM_LBUTTONDOWN, FALSE, FALSE}, {WM_RBUTTONDOWN, TRUE, FALSE},
    };
    for (const auto& c : cases) {
        browser.m_bAllowRButton = c.allow;
        MSG msg{};
        msg.message = c.message;
        EXPECT_EQ(browser.PreTranslateMessage(&msg), c.taken) << c.message << " " << c.allow;
    }
}

TEST(HtmlViewEx, EnterIsTranslatedForThePageAndOtherKeysAreNot) {
    CWnd target;
    ASSERT_TRUE(
        target.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CHtmlViewEx view;
    for (const auto& [key, character] : {std::pair{VK_RETURN, true}, std::pair{int('A'), false}}) {
        MSG msg{};
        msg.hwnd = target.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = static_cast<WPARAM>(key);
        EXPECT_FALSE(view.PreTranslateMessage(&msg));
        MSG got{};
        EXPECT_EQ(::PeekMessage(&got, target.GetSafeHwnd(), WM_CHAR, WM_CHAR, PM_REMOVE) != FALSE, character)
            << key;
        if (character) {
            EXPECT_EQ(got.wParam, static_cast<WPARAM>('\r'));
        }
    }
    target.DestroyWindow();
}

TEST(WebBrowser2, ThePageSizeComesFromItsGetSizeFunction) {
    CWebBrowser2 unmade;
    long width = -1;
    long height = -1;
    EXPECT_FALSE(unmade.GetPageSize(width, height)) << "no document";

    test::web::PageServer server;
    ASSERT_NE(server.Port(), 0);
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    CWebBrowser2 browser;
    ASSERT_TRUE(browser.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &owner, 1059));
    test::web::WebEventRecorder events;
    browser.SetEventSink(&events);
    const auto load = [&](const std::string& path) {
        events.events.clear();
        browser.Navigate(server.Url(path).c_str());
        return test::PumpUntil([&] { return !events.Of("document ").empty(); }, kPageLimitMs);
    };
    ASSERT_TRUE(load("/size.html"));
    EXPECT_TRUE(browser.GetPageSize(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    ASSERT_TRUE(load("/plain.html"));
    EXPECT_FALSE(browser.GetPageSize(width, height)) << "a page without GetSize";
    owner.DestroyWindow();
}

TEST(HtmlViewEx, ARoomLinkNamesAKindAndAServerInPlainDecimal) {
    const struct {
        const char* url;
        BOOL read;
        DWORD kind, server;
    } cases[] = {
        {"chatsink://enterroom/11/2000", TRUE, 11, 2000},
        {"CHATSINK://EnterRoom/11/2000/", TRUE, 11, 2000},
        {"chatsink://enterroom/11", FALSE, 0, 0},
        {"chatsink://enterroom/11/", FALSE, 0, 0},
        {"chatsink://enterroom/0/2000", FALSE, 0, 0},
        {"chatsink://enterroom/11/+2000", FALSE, 0, 0},
        {"chatsink://enterroom/11/2000/3", FALSE, 0, 0},
        {"chatsink://enterroom/11/2000?x", FALSE, 0, 0},
        {"chatsink://enterroom/11/9999999999", FALSE, 0, 0},
        {"chatsink://corvaneurl/11/2000", FALSE, 0, 0},
        {"http://enterroom/11/2000", FALSE, 0, 0},
    };
    for (const auto& c : cases) {
        DWORD kind = 0, server = 0;
        EXPECT_EQ(CHtmlViewEx::ReadRoomLink(c.url, kind, server), c.read) << c.url;
        EXPECT_EQ(kind, c.kind) << c.url;
        EXPECT_EQ(server, c.server) << c.url;
    }
}

// The top-level window a view sits in, which hears the view's room requests.
class CRoomRequests : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> requests;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAGE_ENTER_ROOM) {
            requests.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The view as the lobby view holds it, watched: what its own handling made of each navigation.
class CWatchedView : public CHtmlViewEx {
public:
    std::vector<std::string> seen; // "URL cancelled" or "URL"
    int errors = 0;

    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) override {
        CHtmlViewEx::OnBeforeNavigate2(lpszURL, lpszTargetFrameName, pbCancel);
        seen.push_back(std::string(lpszURL) + (*pbCancel ? " cancelled" : ""));
    }
    void OnNavigateError(LPCSTR, LPCSTR, DWORD, BOOL*) override { ++errors; }
};

// A page's link to the lobby, followed in the real engine: the view loads nothing for it and
// tells its top-level window (through the child it lies in) the kind and server; a link the view
// cannot read loads nothing either and asks for nothing.
TEST(HtmlViewEx, APagesRoomLinkGoesToTheTopLevelWindowAndLoadsNothing) {
    CRoomRequests top;
    ASSERT_TRUE(
        top.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
                              top.m_hWnd, nullptr));
    CWatchedView view;
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &page, 100));
    for (const std::string link : {"chatsink://enterroom/12/x", "chatsink://enterroom/11/2000"}) {
        view.LoadFromString(("<html><body><a id=\"go\" href=\"" + link +
                             "\">go</a><script>document.getElementById('go').click();</script></body></html>")
                                .c_str());
        ASSERT_TRUE(test::PumpUntil(
            [&] {
                return std::find(view.seen.begin(), view.seen.end(), link + " cancelled") != view.seen.end();
            },
            kPageLimitMs))
            << link;
        test::PumpPending();
    }
    ASSERT_EQ(top.requests.size(), 1u) << "only the link it reads";
    EXPECT_EQ(top.requests[0].first, 11u);
    EXPECT_EQ(top.requests[0].second, 2000);
    EXPECT_EQ(view.errors, 0) << "nothing was loaded, so nothing failed";
    top.DestroyWindow();
}

} // namespace

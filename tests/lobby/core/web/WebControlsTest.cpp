// The lobby's additions to the web browser control and its web view, without a display: right
// clicks are taken before the page, Enter is translated for the page, and the page's size comes
// from its script function or not at all.

#include "lobby/core/web/HtmlViewEx.h"
#include "lobby/core/web/WebBrowser2.h"
#include "platform/user/VirtualKeys.h"
#include "tests/support/TestWindow.h"
#include "tests/platform/web/PageServer.h"
#include "tests/platform/web/WebEventRecorder.h"

#include <gtest/gtest.h>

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

} // namespace

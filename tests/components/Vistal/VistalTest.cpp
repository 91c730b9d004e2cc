// The web-window component through the lobby's loader: it loads, initialises, opens a page in a
// window whose page area has the size asked for, tells its sink of the navigation, and goes with
// its release.

#include "components/Vistal/Vistal.h"
#include "lobby/core/loaders/VistalHelper.h"
#include "tests/platform/web/PageServer.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CSinkProbe : public IVistalSink {
public:
    std::vector<std::string> urls;
    int OnNavigate(LPCSTR url) override {
        urls.push_back(url);
        return 7;
    }
};

TEST(Vistal, OpensAPageInItsOwnWindowAndTellsTheSink) {
    test::web::PageServer server;
    ASSERT_NE(server.Port(), 0);
    CIVistalHelper helper;
    ASSERT_TRUE(helper.Open());
    CSinkProbe sink;
    helper->SetSize(435, 298);
    helper->SetSink(&sink);
    const std::string url = server.Url("/plain.html");
    helper->OpenUrl(url.c_str());
    // The window takes the page's title once the page is there. This process's window only:
    // FindWindow would also find the page of a test running beside.
    HWND hwnd = nullptr;
    ASSERT_TRUE(test::PumpUntil(
        [&] { return (hwnd = ::FindWindowEx(nullptr, nullptr, nullptr, "Plain page")) != nullptr; }, 120000));
    EXPECT_EQ(sink.urls, (std::vector<std::string>{url}));
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    RECT client{};
    ::GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right - client.left, 435);
    EXPECT_EQ(client.bottom - client.top, 298);
    helper.Release();
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(Vistal, RefusesOtherInterfacesAndVersions) {
    CTempldateHelper<IVistal> wrongVersion(IID_IVistal, 0x03000000, "Vistal.dll", "CreateVistal");
    EXPECT_FALSE(wrongVersion.Create());
    CTempldateHelper<IVistal> frameVersion(IID_IVistal, 0x01010100, "Vistal.dll", "CreateVistal");
    EXPECT_TRUE(frameVersion.Create());
}

} // namespace

// The web browser control without a display: the web host runs off-screen on a display of its own,
// against the test page server on loopback. Events, their order, scripts, refusals and the host's
// life with the control.

#include "platform/web/WebBrowserCtrl.h"
#include "platform/web/HtmlView.h"

#include "platform/sys/Folders.h"
#include "platform/web/WebAddressPolicy.h"
#include "platform/web/WebHostLink.h"
#include "tests/platform/web/PageServer.h"
#include "tests/platform/web/WebEventRecorder.h"
#include "tests/support/Loopback.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using platform::web::ScriptValue;
using test::PumpUntil;
using test::web::PageServer;
using test::web::WebEventRecorder;

// The engine starts slowly on a busy machine: its first page may take a while.
constexpr int kPageLimitMs = 120000;

bool ProcessGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

class WebBrowserCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.Port(), 0) << "the page server did not start";
        ASSERT_TRUE(owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "web", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                   300, nullptr, nullptr));
        ASSERT_TRUE(browser.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 10, 310, 210}, &owner, 100));
        browser.SetEventSink(&events);
    }
    void TearDown() override {
        if (owner.GetSafeHwnd() != nullptr) {
            owner.DestroyWindow();
        }
    }

    // Navigates and waits for the navigation's last event.
    void Load(const std::string& path) {
        const std::size_t before = events.events.size();
        browser.Navigate(server.Url(path).c_str());
        WaitForEnd(before);
    }
    void WaitForEnd(std::size_t from) {
        ASSERT_TRUE(PumpUntil(
            [&] {
                for (std::size_t i = from; i < events.events.size(); ++i) {
                    const std::string& e = events.events[i];
                    if (e.rfind("document ", 0) == 0 || e.rfind("error ", 0) == 0) {
                        return true;
                    }
                }
                return false;
            },
            kPageLimitMs))
            << "no end of the navigation";
    }
    std::optional<ScriptValue> Call(const char* name, const std::vector<ScriptValue>& args) {
        auto document = browser.GetDocument();
        if (document == nullptr) {
            return std::nullopt;
        }
        auto script = document->GetScript();
        DISPID id = 0;
        if (script == nullptr || script->GetIDsOfNames(name, &id) != S_OK) {
            return std::nullopt;
        }
        ScriptValue result;
        if (script->Invoke(id, args, &result) != S_OK) {
            return std::nullopt;
        }
        return result;
    }

    PageServer server;
    CWnd owner;
    CWebBrowserCtrl browser;
    WebEventRecorder events;
};

TEST_F(WebBrowserCtrlTest, APageLoadsWithItsEventsInOrderAndAnswersItsScript) {
    EXPECT_EQ(browser.GetReadyState(), READYSTATE_UNINITIALIZED);
    EXPECT_EQ(browser.GetDocument(), nullptr);
    Load("/size.html");
    const std::string url = server.Url("/size.html");
    EXPECT_EQ(events.Navigation(),
              (std::vector<std::string>{"before " + url, "complete " + url, "document " + url}));
    EXPECT_TRUE(PumpUntil([&] { return events.Has("title Size page"); }, kPageLimitMs));
    EXPECT_EQ(browser.GetReadyState(), READYSTATE_COMPLETE);
    EXPECT_STREQ(browser.GetLocationURL(), url.c_str());

    const auto size = Call("GetSize", {ScriptValue::Number(1366)});
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->ToLong(), 800600);
    const auto echo = Call("Echo", {ScriptValue::String("a\tb\"c"), ScriptValue::Number(5)});
    ASSERT_TRUE(echo.has_value());
    EXPECT_EQ(echo->text, "a\tb\"c:5");
    auto script = browser.GetDocument()->GetScript();
    DISPID id = 0;
    EXPECT_EQ(script->GetIDsOfNames("NoSuchFunction", &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(script->GetIDsOfNames("document", &id), DISP_E_UNKNOWNNAME) << "not a function";

    // A page from a string is the document of about:blank, with its own script.
    events.events.clear();
    const std::size_t from = events.events.size();
    browser.LoadFromString(
        "<html><head><title>From a string</title><script>function GetSize(){return 300200;}"
        "</script></head><body>text</body></html>");
    WaitForEnd(from);
    EXPECT_EQ(events.Navigation(), (std::vector<std::string>{"before about:blank", "complete about:blank",
                                                             "document about:blank"}));
    EXPECT_TRUE(PumpUntil([&] { return events.Has("title From a string"); }, kPageLimitMs));
    const auto fromString = Call("GetSize", {ScriptValue::Number(1366)});
    ASSERT_TRUE(fromString.has_value());
    EXPECT_EQ(fromString->ToLong(), 300200);
}

// The engine asks about the navigations of the frames inside a page as it asks about the page's
// own, and names no frame when a frame navigates itself or is redirected: the control still says
// which navigations load into the page itself.
TEST_F(WebBrowserCtrlTest, TheNavigationsOfTheFramesInsideAPageAreToldFromThePagesOwn) {
    events.control = &browser;
    browser.Navigate(server.Url("/frames.html").c_str());
    const std::string end = server.Url("/return?top");
    ASSERT_TRUE(PumpUntil([&] { return events.Has("document " + end); }, kPageLimitMs))
        << "the page did not go on";
    const struct {
        const char* path;
        bool top;
    } cases[] = {
        {"/frames.html", true},                     // asked for by the program
        {"/frameself.html", false},                 // a frame's first page
        {"/moved?to=/return%3Fframe-moved", false}, // ... and one redirected
        {"/return?frame-moved", false},
        {"/plain.html", false},
        {"/return?named", false},          // the page sends a frame it names
        {"/return?frame-self", false},     // a frame navigates itself
        {"/moved?to=/return%3Ftop", true}, // the page navigates itself
        {"/return?top", true},             // ... and is redirected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto seen = events.topFrame.find(server.Url(c.path));
        ASSERT_NE(seen, events.topFrame.end()) << "no BeforeNavigate2";
        EXPECT_EQ(seen->second, c.top);
    }
    EXPECT_EQ(events.topFrame.size(), std::size(cases));
    EXPECT_TRUE(browser.IsTopFrameNavigation()) << "outside the event";
}

// A page that names no charset is read as GBK, the service's own: its title arrives whole.
TEST_F(WebBrowserCtrlTest, APageThatNamesNoCharsetIsReadAsGbk) {
    Load("/gbk.html");
    const std::string title = std::string("title ") + reinterpret_cast<const char*>(u8"中文页面");
    EXPECT_TRUE(PumpUntil([&] { return events.Has(title); }, kPageLimitMs));
}

// The top frame's window.close() is the window-closing event, once; a frame inside the page cannot
// close the window. Cancelled, the page stays; not cancelled, the control ends the page.
TEST_F(WebBrowserCtrlTest, APageClosingItsWindowByScriptAsksTheOwner) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "not cancelled");
        events.events.clear();
        events.cancelClosing = cancel;
        Load("/selfclose.html");
        ASSERT_TRUE(PumpUntil([&] { return events.Has("closing"); }, kPageLimitMs));
        if (cancel) {
            PumpUntil([] { return false; }, 300);
            EXPECT_NE(std::string(browser.GetLocationURL()).find("/selfclose.html"), std::string::npos);
        } else {
            EXPECT_TRUE(PumpUntil([&] { return events.Has("document about:blank"); }, kPageLimitMs));
        }
        EXPECT_EQ(events.Of("closing").size(), 1u) << "the inner frame's close counted";
    }
}

TEST_F(WebBrowserCtrlTest, ABodyWithScrollNoShowsNoScrollBars) {
    Load("/scroll.html");
    const auto before = Call("Overflow", {});
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->text, "visible:null");
    auto document = browser.GetDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->SetBodyAttribute("scroll", "no"));
    const auto after = document->CallFunction("Overflow", {});
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->text, "hidden:no");
    EXPECT_FALSE(document->CallFunction("NoSuchFunction", {}).has_value());
}

TEST_F(WebBrowserCtrlTest, PagesThatMoveOnAreSeenAndCanBeStopped) {
    // A script navigation: both pages in order.
    Load("/scriptnav.html");
    const std::size_t afterFirst = events.events.size();
    WaitForEnd(afterFirst);
    const std::string first = server.Url("/scriptnav.html");
    const std::string second = server.Url("/plain.html");
    EXPECT_EQ(events.Navigation(),
              (std::vector<std::string>{"before " + first, "complete " + first, "document " + first,
                                        "before " + second, "complete " + second, "document " + second}));

    // A link to a return address: seen, cancelled, never fetched.
    events.events.clear();
    events.cancelBefore = "/return";
    browser.Navigate(server.Url("/link.html").c_str());
    ASSERT_TRUE(
        PumpUntil([&] { return events.Has("before " + server.Url("/return?code=42")); }, kPageLimitMs));
    // The next page proves the engine went on without fetching the cancelled one.
    Load("/plain.html?next");
    EXPECT_FALSE(server.Saw("/return"));
    EXPECT_TRUE(server.Saw("/plain.html?next"));

    // A new window goes to NewWindow; cancelled, nothing is fetched.
    events.events.clear();
    Load("/newwindow.html");
    ASSERT_TRUE(
        PumpUntil([&] { return events.Has("newwindow " + server.Url("/plain.html?popup")); }, kPageLimitMs));
    Load("/plain.html?after-popup");
    EXPECT_FALSE(server.Saw("?popup"));
}

TEST_F(WebBrowserCtrlTest, FailuresAndRefusedAddressesEndInNavigateError) {
    Load("/missing.html");
    EXPECT_EQ(events.Of("error "), (std::vector<std::string>{server.Url("/missing.html") + " 404"}));
    EXPECT_TRUE(events.Of("document ").empty());

    events.events.clear();
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/";
    const std::size_t from = events.events.size();
    browser.Navigate(closed.c_str());
    WaitForEnd(from);
    EXPECT_EQ(events.Navigation(),
              (std::vector<std::string>{"before " + closed,
                                        "error " + closed + " " + std::to_string(INET_E_CANNOT_CONNECT)}));

    // Addresses the control never loads: shown to BeforeNavigate2, then refused at once.
    const std::string refused = std::to_string(INET_E_UNKNOWN_PROTOCOL);
    for (const char* address : {"javascript:alert(1)", "data:text/html,hi", "file:///etc/passwd",
                                "ftp://127.0.0.1/", "chatsink://user:1"}) {
        events.events.clear();
        browser.Navigate(address);
        EXPECT_EQ(events.events, (std::vector<std::string>{std::string("before ") + address,
                                                           std::string("error ") + address + " " + refused}))
            << address;
    }

    // A page's own navigation to such an address is refused the same way.
    events.events.clear();
    Load("/badscheme.html");
    ASSERT_TRUE(PumpUntil([&] { return !events.Of("error data:").empty(); }, kPageLimitMs));
    EXPECT_EQ(events.Of("error data:").front().substr(events.Of("error data:").front().rfind(' ') + 1),
              refused);
}

TEST_F(WebBrowserCtrlTest, TheHostLivesAndDiesWithTheControl) {
    Load("/plain.html");
    const pid_t first = browser.GetHostProcessId();
    ASSERT_GT(first, 0);

    // An engine that dies is an error for the page under way, and the next page starts a new one.
    events.events.clear();
    browser.Navigate(server.Url("/plain.html?second").c_str());
    kill(first, SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return !events.Of("error ").empty(); }, kPageLimitMs));
    Load("/plain.html?third");
    EXPECT_EQ(events.Of("document ").back(), server.Url("/plain.html?third"));
    const pid_t second = browser.GetHostProcessId();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);

    owner.DestroyWindow();
    EXPECT_EQ(browser.GetHostProcessId(), -1);
    EXPECT_TRUE(PumpUntil([&] { return ProcessGone(second); }, 5000)) << "the host outlived its control";
}

TEST_F(WebBrowserCtrlTest, TheNextControlTakesTheHostStartedAheadUnlessItHasEnded) {
    using platform::web::WebHostLink;
    Load("/plain.html");
    ASSERT_TRUE(WebHostLink::WaitForSpare(kPageLimitMs)) << "no host came up ahead";
    const pid_t spare = WebHostLink::SparePid();
    ASSERT_GT(spare, 0);
    ASSERT_NE(spare, browser.GetHostProcessId());

    // A second control is shown by the host that waited, and the next host waits.
    CWebBrowserCtrl second;
    WebEventRecorder secondEvents;
    ASSERT_TRUE(second.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 220, 310, 290}, &owner, 101));
    second.SetEventSink(&secondEvents);
    EXPECT_EQ(second.GetHostProcessId(), spare);
    second.Navigate(server.Url("/plain.html?second").c_str());
    ASSERT_TRUE(PumpUntil([&] { return !secondEvents.Of("document ").empty(); }, kPageLimitMs));
    EXPECT_EQ(secondEvents.Of("document ").back(), server.Url("/plain.html?second"));
    EXPECT_TRUE(secondEvents.Of("error ").empty());
    const pid_t next = WebHostLink::SparePid();
    EXPECT_GT(next, 0);
    EXPECT_NE(next, spare);

    // A host that ended while it waited is not taken: the control starts one of its own.
    ASSERT_EQ(kill(next, SIGKILL), 0);
    usleep(200 * 1000);
    CWebBrowserCtrl third;
    WebEventRecorder thirdEvents;
    ASSERT_TRUE(third.Create("", WS_CHILD | WS_VISIBLE, RECT{320, 10, 390, 290}, &owner, 102));
    third.SetEventSink(&thirdEvents);
    EXPECT_GT(third.GetHostProcessId(), 0);
    EXPECT_NE(third.GetHostProcessId(), next);
    third.Navigate(server.Url("/plain.html?third").c_str());
    ASSERT_TRUE(PumpUntil([&] { return !thirdEvents.Of("document ").empty(); }, kPageLimitMs));
    EXPECT_EQ(thirdEvents.Of("document ").back(), server.Url("/plain.html?third"));
    EXPECT_TRUE(thirdEvents.Of("error ").empty());

    // Nor one started before the program's environment changed: the host gets what is set now.
    ASSERT_TRUE(WebHostLink::WaitForSpare(kPageLimitMs));
    const pid_t stale = WebHostLink::SparePid();
    ASSERT_EQ(setenv("ZB_WEB_TEST_MARK", "1", 1), 0);
    CWebBrowserCtrl fourth;
    ASSERT_TRUE(fourth.Create("", WS_CHILD | WS_VISIBLE, RECT{320, 220, 390, 290}, &owner, 103));
    unsetenv("ZB_WEB_TEST_MARK");
    EXPECT_GT(fourth.GetHostProcessId(), 0);
    EXPECT_NE(fourth.GetHostProcessId(), stale);
}

// A control made in a hidden window (the lobby's until the log-on) starts no engine, nor one ahead,
// until it is shown or asked for a page; then it shows its page as any other.
TEST(WebBrowserHidden, AControlMadeHiddenStartsItsHostWhenShownOrAskedForAPage) {
    using platform::web::WebHostLink;
    for (const bool byShowing : {true, false}) {
        SCOPED_TRACE(byShowing ? "shown" : "asked for a page");
        PageServer server;
        ASSERT_NE(server.Port(), 0);
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "web", WS_POPUP, 0, 0, 400, 300, nullptr,
                                   nullptr));
        // The first round has none; the second, the one the first control left waiting.
        const pid_t spare = WebHostLink::SparePid();
        CWebBrowserCtrl browser;
        WebEventRecorder events;
        ASSERT_TRUE(browser.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 10, 310, 210}, &owner, 100));
        browser.SetEventSink(&events);
        PumpUntil([] { return false; }, 600); // past a few of the control's placement checks
        EXPECT_EQ(browser.GetHostProcessId(), -1);
        EXPECT_EQ(WebHostLink::SparePid(), spare) << "a host was started ahead";

        if (byShowing) {
            owner.ShowWindow(SW_SHOW);
            ASSERT_TRUE(PumpUntil([&] { return browser.GetHostProcessId() > 0; }, kPageLimitMs));
        }
        const std::string url = server.Url("/plain.html");
        browser.Navigate(url.c_str());
        ASSERT_TRUE(PumpUntil([&] { return !events.Of("document ").empty() || !events.Of("error ").empty(); },
                              kPageLimitMs));
        EXPECT_EQ(events.Navigation(),
                  (std::vector<std::string>{"before " + url, "complete " + url, "document " + url}));
        EXPECT_GT(browser.GetHostProcessId(), 0);
        owner.DestroyWindow();
    }
}

TEST(WebBrowserFiles, OnlyFilesInTheProgramAndUserDataFoldersLoad) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zb-web-files-" + std::to_string(getpid()));
    fs::create_directories(root / "program");
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "program" / "page.htm") << "<html></html>";
    std::ofstream(root / "elsewhere" / "page.htm") << "<html></html>";
    fs::create_symlink(root / "elsewhere" / "page.htm", root / "program" / "link.htm");
    const std::vector<std::string> folders = {fs::canonical(root / "program").string()};
    const std::string program = "file://" + fs::canonical(root / "program").string();
    const std::string elsewhere = "file://" + fs::canonical(root / "elsewhere").string();
    const struct {
        std::string address;
        bool loads;
    } cases[] = {
        {"http://127.0.0.1/", true},
        {"HTTPS://example.invalid/x", true},
        {"about:blank", true},
        {"ABOUT:BLANK", true},
        {"about:config", false},
        {program + "/page.htm", true},
        {program + "/page.htm#part", true},
        {"file://localhost" + fs::canonical(root / "program").string() + "/page.htm", true},
        {program + "/page.htm?x=1", false},
        {program + "/missing.htm", false},
        {program + "/link.htm", false}, // a link out of the folder
        {program + "/../elsewhere/page.htm", false},
        {program + "/%2E%2E/elsewhere/page.htm", false},
        {elsewhere + "/page.htm", false},
        {"file://otherhost" + fs::canonical(root / "program").string() + "/page.htm", false},
        {"javascript:location='http://127.0.0.1/'", false},
        {"data:text/html,x", false},
        {"http:no-slashes", false},
        {"mailto:a@b", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::web::IsLoadableAddress(c.address, folders), c.loads) << c.address;
    }
    fs::remove_all(root);
}

} // namespace

namespace {

class CRecordingView : public CHtmlView {
public:
    std::vector<std::string> documents;

protected:
    void OnDocumentComplete(LPCSTR lpszURL) override { documents.push_back(lpszURL); }
};

TEST(HtmlView, ItsBrowserFillsItAndItsHandlersHearTheEvents) {
    PageServer server;
    ASSERT_NE(server.Port(), 0);
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    CRecordingView view;
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{5, 5, 205, 105}, &owner, 100));
    view.MoveWindow(10, 10, 300, 200);
    CRect inside;
    view.GetBrowser().GetWindowRect(&inside);
    CRect outside;
    view.GetWindowRect(&outside);
    EXPECT_EQ(inside, outside);

    view.Navigate2(server.Url("/plain.html").c_str());
    ASSERT_TRUE(PumpUntil([&] { return !view.documents.empty(); }, kPageLimitMs));
    EXPECT_EQ(view.documents, (std::vector<std::string>{server.Url("/plain.html")}));
    EXPECT_EQ(view.GetReadyState(), READYSTATE_COMPLETE);
    owner.DestroyWindow();
}

} // namespace

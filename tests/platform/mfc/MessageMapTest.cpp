/*
 * Checks how window messages find their handlers and how window objects are tied to handles.
 * Messages sent to a window go through the derived class's map, then its base's, and the handlers
 * write to a shared list of calls that the tests compare in order. Control notifications may be
 * taken by the control itself before the parent sees them. The later tests cover subclassing,
 * attaching and detaching, temporary objects, and the order in which windows and their objects go
 * away.
 */
#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/Wnd.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_TEST_USER = WM_USER + 293;
// The map entry refers to this variable and not to a fixed number, so a test can change which
// message matches while the window exists; 0 means none is known yet.
UINT g_registeredMessage = 0;

// A base window whose map handles a user message and a command; the derived one adds its own and
// overrides a virtual handler.
class CBaseTestWnd : public CWnd {
public:
    // Handlers of both classes append here, so one comparison checks which ran, how often and in
    // what order.
    std::vector<std::string> calls;

protected:
    LRESULT OnTestUser(WPARAM wParam, LPARAM lParam) {
        calls.push_back("base user " + std::to_string(wParam) + "," + std::to_string(lParam));
        // An arbitrary value that must come back as the result of SendMessage.
        return 77;
    }
    void OnBaseCommand() { calls.push_back("base command"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
ON_MESSAGE(WM_TEST_USER, &CBaseTestWnd::OnTestUser)
ON_COMMAND(1001, &CBaseTestWnd::OnBaseCommand)
ON_COMMAND(1002, &CBaseTestWnd::OnBaseCommand)
END_MESSAGE_MAP()

class CDerivedTestWnd : public CBaseTestWnd {
public:
    int created = 0;
    int destroyed = 0;

protected:
    int OnCreate(LPCREATESTRUCT cs) override {
        ++created;
        return CBaseTestWnd::OnCreate(cs);
    }
    // The derived map has no entry for this handler; the test still expects it to run once, as a
    // virtual override.
    void OnDestroy() override {
        ++destroyed;
        CBaseTestWnd::OnDestroy();
    }
    void OnTimer(UINT_PTR id) override { calls.push_back("timer " + std::to_string(id)); }
    void OnDerivedCommand() { calls.push_back("derived 1002"); }
    void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
    void OnButton() { calls.push_back("button 2001 clicked"); }
    void OnButtonDouble() { calls.push_back("button 2001 double"); }
    // What is stored through result becomes the return value of SendMessage for WM_NOTIFY, here 5.
    void OnNotifyClick(NMHDR* header, LRESULT* result) {
        calls.push_back("notify click " + std::to_string(header->idFrom));
        *result = 5;
    }
    void OnNotifyRange(UINT id, NMHDR*, LRESULT*) { calls.push_back("notify range " + std::to_string(id)); }
    LRESULT OnRegistered(WPARAM, LPARAM) {
        calls.push_back("registered");
        return 1;
    }

    DECLARE_MESSAGE_MAP()
};

// Command 1002 is in this map and in the base's, so it shows which is searched first; 1001 is only
// in the base's.
BEGIN_MESSAGE_MAP(CDerivedTestWnd, CBaseTestWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_COMMAND(1002, &CDerivedTestWnd::OnDerivedCommand)
ON_COMMAND_RANGE(1100, 1199, &CDerivedTestWnd::OnRange)
ON_BN_CLICKED(2001, &CDerivedTestWnd::OnButton)
ON_BN_DOUBLECLICKED(2001, &CDerivedTestWnd::OnButtonDouble)
ON_NOTIFY(NM_CLICK, 3001, &CDerivedTestWnd::OnNotifyClick)
ON_NOTIFY_RANGE(NM_DBLCLK, 3000, 3009, &CDerivedTestWnd::OnNotifyRange)
ON_REGISTERED_MESSAGE(g_registeredMessage, &CDerivedTestWnd::OnRegistered)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "test", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    }
    void TearDown() override {
        // A test may already have destroyed the window, which leaves the handle null.
        if (wnd.m_hWnd != nullptr) {
            wnd.DestroyWindow();
        }
    }
    CDerivedTestWnd wnd;
};

TEST_F(MessageMapTest, MessagesReachTheirEntriesThroughTheClassChain) {
    EXPECT_EQ(1, wnd.created);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    EXPECT_EQ(77, wnd.SendMessage(WM_TEST_USER, 3, 4));
    wnd.SendMessage(WM_COMMAND, 1001, 0);
    wnd.SendMessage(WM_COMMAND, 1002, 0); // the derived entry comes first
    wnd.SendMessage(WM_COMMAND, 1150, 0);
    wnd.SendMessage(WM_COMMAND, 1200, 0); // outside the range: nobody
    // A nonzero handle in lParam marks a WM_COMMAND as coming from a control; the window's own
    // handle serves, since no real button is needed.
    const HWND fakeControl = reinterpret_cast<HWND>(wnd.m_hWnd);
    wnd.SendMessage(WM_COMMAND, MAKELONG(2001, BN_CLICKED), reinterpret_cast<LPARAM>(fakeControl));
    wnd.SendMessage(WM_COMMAND, MAKELONG(2001, BN_DOUBLECLICKED), reinterpret_cast<LPARAM>(fakeControl));
    // A control notification other than BN_CLICKED is not a command.
    wnd.SendMessage(WM_COMMAND, MAKELONG(1001, BN_SETFOCUS), reinterpret_cast<LPARAM>(fakeControl));
    NMHDR header{fakeControl, 3001, NM_CLICK};
    EXPECT_EQ(5, wnd.SendMessage(WM_NOTIFY, 3001, reinterpret_cast<LPARAM>(&header)));
    // Id 3004 lies within 3000 to 3009, and the range entry takes double clicks only.
    header = {fakeControl, 3004, NM_DBLCLK};
    wnd.SendMessage(WM_NOTIFY, 3004, reinterpret_cast<LPARAM>(&header));
    // No entry takes a right click, so this must leave no trace.
    header = {fakeControl, 3001, NM_RCLICK};
    wnd.SendMessage(WM_NOTIFY, 3001, reinterpret_cast<LPARAM>(&header));
    // Eleven messages were sent but eight calls are expected: command 1200, BN_SETFOCUS and
    // NM_RCLICK reach nobody.
    const std::vector<std::string> expected = {
        "base user 3,4",       "base command",       "derived 1002",      "range 1150",
        "button 2001 clicked", "button 2001 double", "notify click 3001", "notify range 3004"};
    EXPECT_EQ(expected, wnd.calls);
}

// A control that takes its own clicks: its first entry may decline them, leaving them to the second.
class CReflectingWnd : public CWnd {
public:
    bool firstDeclines = false;
    // Points at the parent's list, so calls of control and parent appear in one order. It must be
    // set before the first notification, as the handlers use it unchecked.
    std::vector<std::string>* calls = nullptr;

protected:
    // FALSE passes the notification on to the next matching entry; TRUE ends the search.
    BOOL OnFirst(NMHDR*, LRESULT*) {
        calls->push_back("first");
        return firstDeclines ? FALSE : TRUE;
    }
    void OnSecond(NMHDR*, LRESULT*) { calls->push_back("second"); }

    DECLARE_MESSAGE_MAP()
};

// Both entries match the same code, so their order decides that OnFirst is asked before OnSecond.
BEGIN_MESSAGE_MAP(CReflectingWnd, CWnd)
ON_NOTIFY_REFLECT_EX(NM_CLICK, &CReflectingWnd::OnFirst)
ON_NOTIFY_REFLECT(NM_CLICK, &CReflectingWnd::OnSecond)
END_MESSAGE_MAP()

// The same notification, again and again, from controls of two classes and under two ids: each
// class's entries, each id's entry, and a declining entry's successor, every time.
TEST_F(MessageMapTest, RepeatedNotificationsReachTheEntriesOfTheirClassAndId) {
    CReflectingWnd reflecting;
    reflecting.calls = &wnd.calls;
    CWnd plain;
    // Both controls get id 3001 under the same parent, so only their class can tell their
    // notifications apart.
    ASSERT_TRUE(reflecting.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 3001));
    ASSERT_TRUE(plain.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 3001));
    std::vector<std::string> expected;
    // The first entry accepts in rounds 0 and 2 and declines in round 1, so an answer remembered
    // from an earlier round would show up as a wrong call.
    for (int round = 0; round < 3; ++round) {
        reflecting.firstDeclines = round == 1;
        NMHDR header{reflecting.m_hWnd, 3001, NM_CLICK};
        // The control handles this itself, so the parent's own entry for 3001 must not add a call.
        wnd.SendMessage(WM_NOTIFY, 3001, reinterpret_cast<LPARAM>(&header));
        expected.emplace_back("first");
        if (round == 1) {
            expected.emplace_back("second");
        }
        header = {plain.m_hWnd, 3001, NM_CLICK};
        EXPECT_EQ(5, wnd.SendMessage(WM_NOTIFY, 3001, reinterpret_cast<LPARAM>(&header)));
        expected.emplace_back("notify click 3001");
        // Id 3002 has no click entry, and the range that covers it is for double clicks, so the
        // result stays 0.
        header = {plain.m_hWnd, 3002, NM_CLICK};
        EXPECT_EQ(0, wnd.SendMessage(WM_NOTIFY, 3002, reinterpret_cast<LPARAM>(&header)));
    }
    EXPECT_EQ(expected, wnd.calls);
}

TEST_F(MessageMapTest, RegisteredMessagesMatchTheirNumberOnceKnown) {
    g_registeredMessage = 0xC123;
    wnd.SendMessage(0xC123, 0, 0);
    // With the number back at 0 the same message no longer matches, so the list holds a single
    // call. This also leaves the variable as other tests expect it.
    g_registeredMessage = 0;
    wnd.SendMessage(0xC123, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"registered"}, wnd.calls);
}

TEST_F(MessageMapTest, DefaultProcessingAndVirtualHandlers) {
    wnd.SetWindowText("标题");
    char text[16] = {};
    // Lengths count bytes without the terminating zero: two characters of two bytes make 4.
    EXPECT_EQ(4, wnd.GetWindowText(text, sizeof text));
    EXPECT_STREQ("标题", text);
    EXPECT_EQ(4, wnd.GetWindowTextLength());
    EXPECT_EQ(5u, wnd.SetTimer(5, 10, nullptr));
    // The message is sent by hand, so the test need not wait for the timer or run a message loop.
    wnd.SendMessage(WM_TIMER, 5, 0);
    EXPECT_TRUE(wnd.KillTimer(5));
    EXPECT_EQ(std::vector<std::string>{"timer 5"}, wnd.calls);
    // The handle is kept because the object's own is null after the window is destroyed.
    const HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(1, wnd.destroyed);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_FALSE(::IsWindow(hWnd));
}

// A window of a class with its own procedure, taken over by an object.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TEST_USER) {
        // A result of its own shows that a message got as far as this procedure.
        return 1234;
    }
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

class CSubclassWnd : public CWnd {
public:
    bool preSubclassed = false;
    int seen = 0;

protected:
    void PreSubclassWindow() override { preSubclassed = true; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TEST_USER) {
            ++seen;
        }
        // Passing the message on is what lets the old window procedure still answer it after
        // subclassing.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A window of that class, without an object of the framework.
HWND CreatePlainWindow() {
    // The result of registering is ignored: several tests call this, and after the first the class
    // already exists.
    WNDCLASS wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = "MfcPlainTestClass";
    ::RegisterClass(&wc);
    return ::CreateWindowEx(0, "MfcPlainTestClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr);
}

TEST(CWnd, SubclassedWindowSeesMessagesFirstAndDefaultIsTheOldProcedure) {
    const HWND hWnd = CreatePlainWindow();
    ASSERT_NE(nullptr, hWnd);
    CWnd* temporary = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, temporary);
    // Asking again gives the same temporary object, but the permanent lookup does not report it.
    EXPECT_EQ(temporary, CWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    CSubclassWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_TRUE(wnd.preSubclassed);
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    // The message passes through the object's WindowProc, which counts it, and then reaches
    // PlainProc, which gives 1234.
    EXPECT_EQ(1234, ::SendMessage(hWnd, WM_TEST_USER, 0, 0));
    EXPECT_EQ(1, wnd.seen);
    EXPECT_EQ(hWnd, wnd.UnsubclassWindow());
    // After unsubclassing, PlainProc still answers but the object is bypassed, so its count stays
    // at 1.
    EXPECT_EQ(1234, ::SendMessage(hWnd, WM_TEST_USER, 0, 0));
    EXPECT_EQ(1, wnd.seen);
    ::DestroyWindow(hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandle(hWnd));
}

// Looking up a window's object follows every binding and unbinding, also one on another thread.
TEST(CWnd, ObjectOfAHandleFollowsAttachAndDetachOnEveryThread) {
    const HWND hWnd = CreatePlainWindow();
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    CWnd first;
    ASSERT_TRUE(first.Attach(hWnd));
    EXPECT_EQ(&first, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(hWnd, first.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    CWnd second;
    // The join makes sure the binding is complete before this thread looks it up; the lookup here
    // must not reuse the null it got before.
    std::thread([&] { EXPECT_TRUE(second.Attach(hWnd)); }).join();
    EXPECT_EQ(&second, CWnd::FromHandlePermanent(hWnd));
    std::thread([&] { second.Detach(); }).join();
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    ::DestroyWindow(hWnd);
}

// The framework's object for a window without one of its own lives as long as the window: it is
// freed when the window goes, not left until a later sweep (the address sanitizer shows the free).
TEST(TemporaryWindowObject, IsFreedWithItsWindow) {
#if defined(__SANITIZE_ADDRESS__)
    const HWND hWnd = CreatePlainWindow();
    ASSERT_NE(nullptr, hWnd);
    CWnd* temporary = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, temporary);
    EXPECT_FALSE(__asan_address_is_poisoned(temporary));
    ::DestroyWindow(hWnd);
    // Only the address is examined; the object behind it is gone and must not be used.
    EXPECT_TRUE(__asan_address_is_poisoned(temporary));
#else
    GTEST_SKIP() << "needs the address sanitizer to see the free";
#endif
}

// An object that deletes itself after its window's last message.
class CSelfDeletingWnd : public CWnd {
public:
    // The flag belongs to the test, not the object, so it can still be read after the object has
    // deleted itself.
    explicit CSelfDeletingWnd(bool* deleted) : m_deleted(deleted) {}
    ~CSelfDeletingWnd() override { *m_deleted = true; }

protected:
    // This requires an object made with new, and nothing may use it afterwards.
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

TEST(CWnd, PostNcDestroyMayDeleteTheObjectAndChildrenGoFirst) {
    bool deleted = false;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // The test never deletes the child; the child does so when its window goes.
    auto* child = new CSelfDeletingWnd(&deleted);
    ASSERT_TRUE(child->Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 42));
    EXPECT_EQ(42, child->GetDlgCtrlID());
    EXPECT_EQ(&parent, child->GetParent());
    EXPECT_EQ(&parent, child->GetTopLevelParent());
    EXPECT_TRUE(parent.IsChild(child));
    EXPECT_TRUE(child->GetStyle() & WS_CHILD);
    // Destroying the parent destroys its child window too, which leads to the child's
    // PostNcDestroy and sets the flag.
    parent.DestroyWindow();
    EXPECT_TRUE(deleted);
}

TEST(CWnd, CreationRefusedByOnCreateFails) {
    class CRefusing : public CWnd {
    protected:
        // Returning -1 from OnCreate refuses the window: CreateEx then fails and the object is
        // left without a handle.
        int OnCreate(LPCREATESTRUCT) override { return -1; }
    } wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

} // namespace

#include "platform/user/Clipboard.h"
#include "platform/display/HeadlessPresenter.h"
#include "platform/user/GlobalMemory.h"
#include "platform/user/Presenter.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

// An empty result means either that the clipboard could not be opened or that it holds no text.
std::optional<std::string> Paste() {
    if (!OpenClipboard(nullptr)) {
        return std::nullopt;
    }
    // The text is taken out before the close, as the handle belongs to the clipboard and should
    // not be used after it.
    std::optional<std::string> text = platform::user::TextOf(GetClipboardData(CF_TEXT));
    CloseClipboard();
    return text;
}

bool Copy(HWND owner, const std::string& gbk) {
    if (!OpenClipboard(owner)) {
        return false;
    }
    EmptyClipboard();
    // Once set, the block belongs to the clipboard, so it is not freed here.
    const bool set = SetClipboardData(CF_TEXT, platform::user::TextBlock(gbk)) != nullptr;
    CloseClipboard();
    return set;
}

// A desktop whose clipboard another program may hold.
class DesktopClipboard : public platform::display::HeadlessPresenter {
public:
    void ClipboardChanged(const std::optional<std::string>& text) override {
        offered.push_back(text.value_or("<none>"));
        // A change made by this program takes the clipboard over, so the other program's hold
        // ends.
        foreign.reset();
    }
    bool ForeignClipboard(std::optional<std::string>& text) override {
        if (!foreign) {
            return false;
        }
        // True with an empty text means that another program holds the clipboard but offers no
        // text; false leaves the text untouched.
        text = *foreign;
        return true;
    }
    std::vector<std::string> offered;
    // The outer level says whether another program holds the clipboard, the inner one whether it
    // has text.
    std::optional<std::optional<std::string>> foreign; // set: another program holds it
};

class ClipboardTest : public ::testing::Test {
protected:
    // The test's presenter is a local of its body, so it must not stay registered for the next
    // test. This also runs when an ASSERT ended the body early.
    void TearDown() override { platform::user::SetPresenter(nullptr); }
};

} // namespace

TEST_F(ClipboardTest, TextRoundTripsAndTheClipboardIsOneThreadsAtATime) {
    HWND owner = test::CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 0, 50, 50);
    ASSERT_TRUE(Copy(owner, "中文 text"));
    EXPECT_EQ(GetClipboardOwner(), owner);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // Only the format that was set is reported; no Unicode form is derived from it.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(Paste().value_or("<none>"), "中文 text");

    // Not open: nothing is set or read.
    EXPECT_EQ(SetClipboardData(CF_TEXT, platform::user::TextBlock("x")), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    // While this thread has it open another thread is refused, and gets it after the close.
    ASSERT_TRUE(OpenClipboard(owner));
    bool refused = false;
    // The error is read in the same thread as the refused call, because each thread has its own
    // last error.
    std::thread([&] { refused = !OpenClipboard(nullptr) && GetLastError() == ERROR_ACCESS_DENIED; }).join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr); // no rendering on request
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    std::optional<std::string> other;
    std::thread([&] {
        Copy(nullptr, "from another thread");
        other = Paste();
    }).join();
    EXPECT_EQ(other.value_or("<none>"), "from another thread");
    EXPECT_EQ(Paste().value_or("<none>"), "from another thread");
    DestroyWindow(owner);
}

TEST_F(ClipboardTest, TheDesktopsClipboardGoesOutAndComesIn) {
    DesktopClipboard desktop;
    platform::user::SetPresenter(&desktop);
    ASSERT_TRUE(Copy(nullptr, "复制"));
    EXPECT_EQ(desktop.offered, (std::vector<std::string>{"复制"}));
    EXPECT_EQ(Paste().value_or("<none>"), "复制"); // still ours: read here

    // Another program copies: its text is what a paste gets; then it holds no text.
    desktop.foreign.emplace("粘贴");
    EXPECT_EQ(Paste().value_or("<none>"), "粘贴");
    // Sets the outer optional and leaves the inner one empty: held by another program, without
    // text.
    desktop.foreign.emplace();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(Paste());

    // Emptying offers nothing.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(desktop.offered.back(), "<none>");
}

TEST(GlobalMemoryTest, BlocksAreCountedLockedAndFreedOnce) {
    HGLOBAL block = GlobalAlloc(GHND, 5);
    ASSERT_NE(block, nullptr);
    // The size is the one asked for, not rounded up.
    EXPECT_EQ(GlobalSize(block), 5u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[4], 0); // zeroed
    EXPECT_EQ(GlobalLock(block), bytes);
    // Two locks need two unlocks. The result tells whether a lock remains, so FALSE on the second
    // call means fully unlocked and not failure.
    EXPECT_TRUE(GlobalUnlock(block)); // still locked once
    EXPECT_FALSE(GlobalUnlock(block));
    // Null means that the block was freed; a refused free hands the handle back, as the repeated
    // call shows.
    EXPECT_EQ(GlobalFree(block), nullptr);
    // A freed or made-up handle is refused, not followed.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
}

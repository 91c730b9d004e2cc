// A real dialog on a real X server: xdotool clicks into its edit, types, pastes what another
// program (xclip) put on the desktop's clipboard, copies the whole text back out to it, and clicks
// the OK button; the dialog ends with IDOK and the text typed.

#include "tests/platform/display/XvfbSession.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

const char* const kXclip = "/usr/bin/xclip";

// Text as the desktop's programs see it (narrow literals here are GBK).
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// The window holding the CLIPBOARD selection once it is not `previous`, waiting a while for that;
// 0 when it does not change in time.
Window ClipboardOwnerOtherThan(Display* x, Window previous) {
    const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    const long deadline = test::xvfb::NowMs() + 10000;
    Window owner = 0;
    while ((owner = XGetSelectionOwner(x, clipboard)) == previous) {
        if (test::xvfb::NowMs() > deadline) {
            return 0;
        }
        poll(nullptr, 0, 20);
    }
    return owner;
}

} // namespace

TEST(DialogOnX11, TypingPastingAndClickingReachARealDialog) {
    test::xvfb::Session session;
    if (!session.Start() || access(kXclip, X_OK) != 0) {
        GTEST_SKIP() << "Xvfb, xdotool or xclip is not installed";
    }
    ASSERT_NE(session.X(), nullptr) << "Xvfb did not start";

    // Another program holds the desktop's clipboard.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zb-clip-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file) << Utf8(u8"粘贴");
    std::optional<test::xvfb::Lines> xclipOut;
    ASSERT_GT(
        session.SpawnReading({kXclip, "-quiet", "-selection", "clipboard", "-i", file.string()}, xclipOut),
        0);

    std::optional<test::xvfb::Lines> dialog;
    ASSERT_GT(session.SpawnReading({std::string(ZB_BIN_DIR) + "/zb_dialog_probe"}, dialog), 0);
    const auto edit = dialog->Next("edit ");
    const auto ok = dialog->Next("ok ");
    ASSERT_TRUE(edit && ok) << "the dialog did not come up";
    const Window xclipWindow = ClipboardOwnerOtherThan(session.X(), 0);
    ASSERT_NE(xclipWindow, 0u) << "xclip does not hold the clipboard";
    const auto [ex, ey] = test::xvfb::PointOf(*edit);
    const auto [ox, oy] = test::xvfb::PointOf(*ok);

    ASSERT_TRUE(session.Xdotool({"mousemove", "--sync", std::to_string(ex), std::to_string(ey)}));
    ASSERT_TRUE(session.Xdotool({"click", "1"}));
    ASSERT_TRUE(session.Xdotool({"type", "--delay", "20", "abc"}));
    ASSERT_TRUE(session.Xdotool({"key", "ctrl+v"}));
    // Select all and copy: the desktop's clipboard is the dialog's now.
    ASSERT_TRUE(session.Xdotool({"key", "ctrl+a", "ctrl+c"}));
    // xdotool is done once the keys are sent; the dialog takes the clipboard when it has read them.
    ASSERT_NE(ClipboardOwnerOtherThan(session.X(), xclipWindow), 0u) << "the dialog did not copy";
    std::optional<test::xvfb::Lines> copied;
    ASSERT_GT(session.SpawnReading({kXclip, "-selection", "clipboard", "-o"}, copied), 0);
    EXPECT_EQ(copied->Rest().value_or("none"), Utf8(u8"abc粘贴"));

    ASSERT_TRUE(session.Xdotool({"mousemove", "--sync", std::to_string(ox), std::to_string(oy)}));
    ASSERT_TRUE(session.Xdotool({"click", "1"}));
    EXPECT_EQ(dialog->Next("result ").value_or("none"), Utf8(u8"result 1 abc粘贴"));
    std::filesystem::remove(file);
}

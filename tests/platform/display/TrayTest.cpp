// Tray icons and hot keys on a real X server: a program adds its icon before any tray host runs,
// a real host (trayer) starts and embeds it, clicks on the docked icon come back to the program's
// window as its tray message, and Alt+F12 pressed with xdotool arrives as WM_HOTKEY.

#include "tests/platform/display/XvfbSession.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace {

const char* const kTrayer = "/usr/bin/trayer";

std::string NameOf(Display* x, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    Atom property = XInternAtom(x, "_NET_WM_NAME", False);
    if (XGetWindowProperty(x, w, property, 0, 256, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return name;
}

// The window named `name` anywhere below `top`, with its parent; 0 when there is none.
Window Find(Display* x, Window top, const std::string& name, Window& parent) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, top, &root, &up, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (NameOf(x, children[i]) == name) {
            found = children[i];
            parent = top;
        } else {
            found = Find(x, children[i], name, parent);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// The icon window once a host has embedded and shown it.
Window DockedIcon(Display* x, const std::string& name, long limitMs) {
    const long deadline = test::xvfb::NowMs() + limitMs;
    do {
        Window parent = 0;
        Window icon = Find(x, DefaultRootWindow(x), name, parent);
        XWindowAttributes attributes{};
        if (icon != 0 && parent != DefaultRootWindow(x) && XGetWindowAttributes(x, icon, &attributes) &&
            attributes.map_state == IsViewable) {
            return icon;
        }
        poll(nullptr, 0, 50);
    } while (test::xvfb::NowMs() < deadline);
    return 0;
}

// The next mouse message of the tray icon other than a move.
std::string NextClick(test::xvfb::Lines& lines) {
    for (;;) {
        auto line = lines.Next("tray ");
        if (!line) {
            return "none";
        }
        if (*line != "tray 10 0x200") {
            return *line;
        }
    }
}

} // namespace

TEST(X11Tray, IconDocksWhenAHostAppearsAndClicksAndTheHotKeyReachTheWindow) {
    test::xvfb::Session session;
    if (!session.Start() || access(kTrayer, X_OK) != 0) {
        GTEST_SKIP() << "Xvfb, xdotool or trayer is not installed";
    }
    Display* x = session.X();
    ASSERT_NE(x, nullptr) << "Xvfb did not start";

    std::optional<test::xvfb::Lines> probe;
    const pid_t pid = session.SpawnReading({std::string(ZB_BIN_DIR) + "/zb_tray_probe"}, probe);
    ASSERT_GT(pid, 0);
    // Without a host the icon is kept quietly.
    ASSERT_EQ(probe->Next("ready ").value_or("none"), "ready 1 1");
    const std::string name = "zb-tray-probe-" + std::to_string(pid);
    EXPECT_EQ(DockedIcon(x, name, 0), 0u);

    std::optional<test::xvfb::Lines> host;
    ASSERT_GT(session.SpawnReading({kTrayer, "--edge", "top", "--align", "left", "--height", "32"}, host), 0);
    const Window icon = DockedIcon(x, name, 15000);
    ASSERT_NE(icon, 0u) << "the icon was not docked";
    EXPECT_TRUE(probe->Next("taskbar-created"));

    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(x, icon, &attributes));
    int cx = 0;
    int cy = 0;
    Window child = 0;
    XTranslateCoordinates(x, icon, DefaultRootWindow(x), attributes.width / 2, attributes.height / 2, &cx,
                          &cy, &child);
    ASSERT_TRUE(session.Xdotool({"mousemove", "--sync", std::to_string(cx), std::to_string(cy)}));

    // A double click: down, up, double click, up, as the tray gives them; then a right click.
    ASSERT_TRUE(session.Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    for (const char* expected : {"tray 10 0x201", "tray 10 0x202", "tray 10 0x203", "tray 10 0x202"}) {
        EXPECT_EQ(NextClick(*probe), expected);
    }
    ASSERT_TRUE(session.Xdotool({"click", "3"}));
    EXPECT_EQ(NextClick(*probe), "tray 10 0x204");
    EXPECT_EQ(NextClick(*probe), "tray 10 0x205");

    // The boss key is a grab on the whole screen: it reaches the hidden window.
    ASSERT_TRUE(session.Xdotool({"key", "alt+F12"}));
    EXPECT_EQ(probe->Next("hotkey ").value_or("none"), "hotkey 256");
}

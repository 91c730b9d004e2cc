#pragma once
// The sample game's frames on a test display: top-level windows whose title begins with the game's
// name, waited for as a person waits for them to open.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace test::xvfb {

inline std::vector<Window> FrameWindows(Display* x) {
    const std::string game = reinterpret_cast<const char*>(u8"井字棋");
    const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> frames;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        return frames;
    }
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long rest = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(x, children[i], name, 0, 256, False, utf8, &type, &format, &items, &rest,
                               &value) == Success &&
            value != nullptr) {
            if (std::string(reinterpret_cast<char*>(value), items).rfind(game, 0) == 0) {
                frames.push_back(children[i]);
            }
            XFree(value);
        }
    }
    XFree(children);
    return frames;
}

} // namespace test::xvfb

#include "platform/display/X11Clipboard.h"

#include "platform/base/Gbk.h"
#include "platform/display/Latin1.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <thread> // brings the clocks; <chrono> has a literal with no GBK form
#include <vector>

namespace platform::display {

namespace {

constexpr auto kWait = std::chrono::seconds(1);
// The most text taken from another program (in 32-bit units, as X counts).
constexpr long kMostText = 4 * 1024 * 1024 / 4;

} // namespace

X11Clipboard::X11Clipboard(_XDisplay* display, unsigned long root)
    : display_(display), window_(XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0)) {
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    utf8String_ = XInternAtom(display_, "UTF8_STRING", False);
    text_ = XInternAtom(display_, "TEXT", False);
    incoming_ = XInternAtom(display_, "ZB_CLIPBOARD", False);
    XSelectInput(display_, window_, PropertyChangeMask);
}

X11Clipboard::~X11Clipboard() {
    XDestroyWindow(display_, window_);
}

void X11Clipboard::Offer(const std::optional<std::string>& gbk) {
    utf8_ = gbk ? GbkToUtf8(*gbk) : std::string();
    // Emptied or holding no text: the desktop's clipboard is let go, so pasting elsewhere gets nothing.
    XSetSelectionOwner(display_, clipboard_, gbk ? window_ : 0, CurrentTime);
    XFlush(display_);
}

bool X11Clipboard::Foreign(std::optional<std::string>& gbk) {
    const Window owner = XGetSelectionOwner(display_, clipboard_);
    if (owner == window_) {
        return false;
    }
    gbk.reset();
    if (owner == 0) {
        return true;
    }
    for (Atom target : {static_cast<Atom>(utf8String_), XA_STRING}) {
        XConvertSelection(display_, clipboard_, target, incoming_, window_, CurrentTime);
        XFlush(display_);
        if (auto utf8 = Receive()) {
            gbk = Utf8ToGbk(*utf8);
            return true;
        }
    }
    return true;
}

// Waits for the owner's answer; its text as UTF-8, or nothing when it gave none in a form read here.
std::optional<std::string> X11Clipboard::Receive() {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    XEvent event;
    while (!XCheckTypedWindowEvent(display_, window_, SelectionNotify, &event)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 20)));
    }
    if (event.xselection.property == 0) {
        return std::nullopt;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> text;
    if (XGetWindowProperty(display_, window_, incoming_, 0, kMostText, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 8) {
        // Text sent in parts (INCR) is not taken: its type is neither of these.
        std::string bytes(reinterpret_cast<char*>(data), count);
        if (type == utf8String_) {
            text = bytes;
        } else if (type == XA_STRING) {
            text = Latin1ToUtf8(bytes);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

bool X11Clipboard::Handle(_XEvent& event) {
    if (event.type == SelectionClear && event.xselectionclear.window == window_) {
        utf8_.clear();
        return true;
    }
    if (event.type != SelectionRequest || event.xselectionrequest.owner != window_) {
        return false;
    }
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // Old clients name no property: the target is the property then.
    reply.xselection.property = request.property != 0 ? request.property : request.target;
    if (request.selection != clipboard_) {
        reply.xselection.property = 0;
    } else if (request.target == targets_) {
        std::vector<Atom> offered = {targets_, utf8String_, text_, XA_STRING};
        XChangeProperty(display_, request.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered.data()), static_cast<int>(offered.size()));
    } else if (request.target == utf8String_ || request.target == text_) {
        XChangeProperty(display_, request.requestor, reply.xselection.property, utf8String_, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(utf8_.data()),
                        static_cast<int>(utf8_.size()));
    } else if (request.target == XA_STRING) {
        const std::string latin1 = Utf8ToLatin1(utf8_);
        XChangeProperty(display_, request.requestor, reply.xselection.property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()),
                        static_cast<int>(latin1.size()));
    } else {
        reply.xselection.property = 0;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
    return true;
}

} // namespace platform::display

/*
 * Exchanges text with other X programs through a selection owned by a small private window. Offer
 * stores the text as UTF-8 and claims the selection; from then on Handle must be given the X
 * events, since the text leaves only in answer to a request. In the other direction Foreign asks
 * the owner for its text and Receive blocks until the answer arrives or time runs out. The window
 * serves both directions, as owner and as the place where answers are delivered.
 */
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

// The limit for one answer: Foreign may ask twice, and each request gets its own deadline.
constexpr auto kWait = std::chrono::seconds(1);
// The most text taken from another program (in 32-bit units, as X counts).
constexpr long kMostText = 4 * 1024 * 1024 / 4;

} // namespace

X11Clipboard::X11Clipboard(_XDisplay* display, unsigned long root)
    : m_display(display), m_window(XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0)) {
    m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    m_targets = XInternAtom(m_display, "TARGETS", False);
    m_utf8String = XInternAtom(m_display, "UTF8_STRING", False);
    m_text = XInternAtom(m_display, "TEXT", False);
    m_incoming = XInternAtom(m_display, "ZB_CLIPBOARD", False);
    XSelectInput(m_display, m_window, PropertyChangeMask);
}

X11Clipboard::~X11Clipboard() {
    XDestroyWindow(m_display, m_window);
}

void X11Clipboard::Offer(const std::optional<std::string>& gbk) {
    // Stored before ownership is claimed, so the text is ready when the first request comes.
    m_utf8 = gbk ? GbkToUtf8(*gbk) : std::string();
    // Emptied or holding no text: the desktop's clipboard is let go, so pasting elsewhere gets nothing.
    XSetSelectionOwner(m_display, m_clipboard, gbk ? m_window : 0, CurrentTime);
    XFlush(m_display);
}

bool X11Clipboard::Foreign(std::optional<std::string>& gbk) {
    const Window owner = XGetSelectionOwner(m_display, m_clipboard);
    // The selection is still held by this object: gbk is left as the caller passed it.
    if (owner == m_window) {
        return false;
    }
    gbk.reset();
    // No owner at all also counts as a change from outside: true, with gbk empty.
    if (owner == 0) {
        return true;
    }
    // UTF-8 is asked for first because it can carry every character; Latin-1 is the fallback when
    // that brings no usable answer.
    for (Atom target : {static_cast<Atom>(m_utf8String), XA_STRING}) {
        XConvertSelection(m_display, m_clipboard, target, m_incoming, m_window, CurrentTime);
        XFlush(m_display);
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
    // Takes only the answer out of Xlib's queue; other events stay there for the event loop.
    while (!XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{ConnectionNumber(m_display), POLLIN, 0};
        // Sleeps 20 ms at most, then looks at the queue again, even if the connection stays quiet:
        // with 350 ms left it waits 20, with 7 left it waits 7.
        poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 20)));
    }
    // A zero property is the owner's refusal of this target.
    if (event.xselection.property == 0) {
        return std::nullopt;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> text;
    // The delete flag (True) removes the property once it is read to its end, so nothing old is
    // left for the next answer.
    if (XGetWindowProperty(m_display, m_window, m_incoming, 0, kMostText, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8) {
        // Text sent in parts (INCR) is not taken: its type is neither of these.
        std::string bytes(reinterpret_cast<char*>(data), count);
        if (type == m_utf8String) {
            text = bytes;
        } else if (type == XA_STRING) {
            text = Latin1ToUtf8(bytes);
        }
    }
    // Data may have been allocated even when its format was not usable, so it is freed outside the
    // test above.
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

bool X11Clipboard::Handle(_XEvent& event) {
    // Another client has taken the selection, so the stored text will not be asked for any more.
    if (event.type == SelectionClear && event.xselectionclear.window == m_window) {
        m_utf8.clear();
        return true;
    }
    if (event.type != SelectionRequest || event.xselectionrequest.owner != m_window) {
        return false;
    }
    const XSelectionRequestEvent& request = event.xselectionrequest;
    // The reply repeats the request's fields so that the requestor can match it; a zero property
    // in it means refusal.
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // Old clients name no property: the target is the property then.
    reply.xselection.property = request.property != 0 ? request.property : request.target;
    if (request.selection != m_clipboard) {
        reply.xselection.property = 0;
    } else if (request.target == m_targets) {
        // Xlib takes 32-bit format properties as an array of long, which is what Atom is, even
        // where long has 64 bits.
        std::vector<Atom> offered = {m_targets, m_utf8String, m_text, XA_STRING};
        XChangeProperty(m_display, request.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered.data()), static_cast<int>(offered.size()));
    } else if (request.target == m_utf8String || request.target == m_text) {
        // A request for TEXT leaves the encoding to the owner; the property's type tells the
        // requestor it got UTF-8.
        XChangeProperty(m_display, request.requestor, reply.xselection.property, m_utf8String, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(m_utf8.data()),
                        static_cast<int>(m_utf8.size()));
    } else if (request.target == XA_STRING) {
        const std::string latin1 = Utf8ToLatin1(m_utf8);
        XChangeProperty(m_display, request.requestor, reply.xselection.property, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(latin1.data()),
                        static_cast<int>(latin1.size()));
    } else {
        reply.xselection.property = 0;
    }
    // Sent after the property is written: the requestor reads the property as soon as this notice
    // arrives. Refusals are sent too, or it would wait for nothing.
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
    XFlush(m_display);
    return true;
}

} // namespace platform::display

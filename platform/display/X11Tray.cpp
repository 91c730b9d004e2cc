/*
 * Keeps a list of tray icons and shows each as a small X window that it asks the screen's tray
 * host to embed. Changed and Gone alter the list while Handle feeds in X events; they share the
 * list and the host's window id under m_mutex, which the private helpers expect their caller to
 * hold. An icon whose xid is 0 is known but has no window, as when no host runs. Docking creates
 * and names the window, and its picture follows on Expose or a size change. Mouse events become a
 * Click that Handle sends on after unlocking.
 */
#include "platform/display/X11Tray.h"

#include "platform/base/Gbk.h"
#include "platform/gdi/GdiTools.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Icon.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/TrayIcons.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace platform::display {

namespace {

constexpr long kRequestDock = 0;
constexpr long kEmbedMapped = 1;
constexpr int kDefaultSize = 24;

// The mouse messages of a button: down, up, double click.
struct ButtonMessages {
    UINT down;
    UINT up;
    UINT doubleClick;
};

// Returns false for other buttons, such as X's wheel buttons 4 and 5, and leaves out untouched;
// the callers then send nothing.
bool MessagesOf(unsigned button, ButtonMessages& out) {
    switch (button) {
    case Button1:
        out = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
        return true;
    case Button2:
        out = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
        return true;
    case Button3:
        out = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
        return true;
    default:
        return false;
    }
}

} // namespace

X11Tray::X11Tray(_XDisplay* display, int screen, unsigned long root)
    : m_display(display), m_screen(screen), m_root(root) {
    // The selection is named per screen: screen 0 looks for _NET_SYSTEM_TRAY_S0. Passing False
    // creates missing atoms, so later events can be compared with them even if no host has run
    // yet.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    m_selection = XInternAtom(m_display, selection.c_str(), False);
    m_opcode = XInternAtom(m_display, "_NET_SYSTEM_TRAY_OPCODE", False);
    m_manager = XInternAtom(m_display, "MANAGER", False);
    m_xembedInfo = XInternAtom(m_display, "_XEMBED_INFO", False);
    m_netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
    m_utf8String = XInternAtom(m_display, "UTF8_STRING", False);
    std::lock_guard lock(m_mutex);
    WatchManager();
}

X11Tray::~X11Tray() {
    std::lock_guard lock(m_mutex);
    for (Docked& icon : m_icons) {
        Undock(icon);
    }
}

// Learns the host from the selection's owner, and watches it so that its end is noticed.
void X11Tray::WatchManager() {
    // The grab holds off other clients between the two calls; an owner vanishing there would leave
    // XSelectInput with a dead window, and its DestroyNotify would be missed.
    XGrabServer(m_display);
    m_host = XGetSelectionOwner(m_display, m_selection);
    if (m_host != 0) {
        XSelectInput(m_display, m_host, StructureNotifyMask);
    }
    // The flush must follow, as an ungrab left in Xlib's output buffer would keep the server
    // blocked for other clients.
    XUngrabServer(m_display);
    XFlush(m_display);
}

// Needs a host and an icon without a window, since an earlier xid would be overwritten and its
// window lost. Mapping is left to the host; setting xid marks the icon as docked without waiting
// for an answer.
void X11Tray::Embed(Docked& icon) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(m_display, m_screen);
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
    icon.width = kDefaultSize;
    icon.height = kDefaultSize;
    icon.xid = XCreateWindow(m_display, m_root, 0, 0, kDefaultSize, kDefaultSize, 0, CopyFromParent,
                             InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    // Embed information: protocol version 0, and "map me".
    long info[2] = {0, kEmbedMapped};
    // Xlib takes format 32 data as an array of long, even where long has 64 bits. The property is
    // set before the dock request, so the host finds it when it embeds the window.
    XChangeProperty(m_display, icon.xid, m_xembedInfo, m_xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(info), 2);
    // A host sizes the slot from the icon's normal hints; without them it may give a sliver.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PSize | PMinSize | PBaseSize;
    hints->width = hints->min_width = hints->base_width = kDefaultSize;
    hints->height = hints->min_height = hints->base_height = kDefaultSize;
    XSetWMNormalHints(m_display, icon.xid, hints);
    XFree(hints);
    Name(icon);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = m_host;
    request.xclient.message_type = m_opcode;
    request.xclient.format = 32;
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = kRequestDock;
    request.xclient.data.l[2] = static_cast<long>(icon.xid);
    // With an empty event mask the message goes to the client that created the host window,
    // whatever events it selected.
    XSendEvent(m_display, m_host, False, NoEventMask, &request);
    XFlush(m_display);
}

// Clearing xid makes a second call do nothing, keeps late events of the dead window from matching,
// and lets Changed embed the icon again. The list entry stays.
void X11Tray::Undock(Docked& icon) {
    if (icon.xid != 0) {
        XDestroyWindow(m_display, icon.xid);
        icon.xid = 0;
        XFlush(m_display);
    }
}

// The tip is the icon window's name, where hosts that show names find it.
void X11Tray::Name(const Docked& icon) {
    const std::string title = GbkToUtf8(icon.icon.tip);
    for (unsigned long property : {m_netWmName, static_cast<unsigned long>(XA_WM_NAME)}) {
        XChangeProperty(m_display, icon.xid, property, m_utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }
}

// The picture, scaled to fit and centred, over the button face colour.
void X11Tray::Draw(const Docked& icon) {
    if (icon.xid == 0 || icon.width <= 0 || icon.height <= 0) {
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, icon.width, icon.height);
    cairo_t* cr = cairo_create(surface);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    cairo_set_source_rgb(cr, GetRValue(face) / 255.0, GetGValue(face) / 255.0, GetBValue(face) / 255.0);
    cairo_paint(cr);
    if (icon.icon.picture && icon.icon.picture->image) {
        platform::gdi::Bitmap& image = *icon.icon.picture->image;
        // The smaller ratio makes the whole picture fit: 32x32 in a 24x16 window gives min(0.75,
        // 0.5) = 0.5, so it is drawn 16x16, starting (24 - 16) / 2 = 4 pixels from the left.
        const double scale = std::min(icon.width / static_cast<double>(image.Width()),
                                      icon.height / static_cast<double>(image.Height()));
        cairo_translate(cr, (icon.width - image.Width() * scale) / 2,
                        (icon.height - image.Height() * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, image.Surface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    XImage* ximage = XCreateImage(m_display, DefaultVisual(m_display, m_screen), 24, ZPixmap, 0,
                                  reinterpret_cast<char*>(cairo_image_surface_get_data(surface)),
                                  static_cast<unsigned>(icon.width), static_cast<unsigned>(icon.height), 32,
                                  cairo_image_surface_get_stride(surface));
    if (ximage != nullptr) {
        GC gc = XCreateGC(m_display, icon.xid, 0, nullptr);
        XPutImage(m_display, icon.xid, gc, ximage, 0, 0, 0, 0, static_cast<unsigned>(icon.width),
                  static_cast<unsigned>(icon.height));
        XFreeGC(m_display, gc);
        // XDestroyImage frees the data it points to, so the image must let go of pixels that
        // cairo_surface_destroy releases below.
        ximage->data = nullptr; // the surface's memory
        XDestroyImage(ximage);
    }
    cairo_surface_destroy(surface);
    XFlush(m_display);
}

void X11Tray::Changed(const platform::user::TrayIcon& icon) {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_icons.begin(), m_icons.end(),
                           [&](const Docked& d) { return d.icon.hwnd == icon.hwnd && d.icon.id == icon.id; });
    if (it == m_icons.end()) {
        it = m_icons.insert(m_icons.end(), Docked{icon});
    }
    it->icon = icon;
    if (m_host == 0) {
        return; // kept until a host appears
    }
    // A new window is not drawn here, as its first Expose does that; a docked one gets its new
    // name and picture at once.
    if (it->xid == 0) {
        Embed(*it);
    } else {
        Name(*it);
        Draw(*it);
    }
}

void X11Tray::Gone(HWND hwnd, UINT id) {
    std::lock_guard lock(m_mutex);
    for (Docked& icon : m_icons) {
        if (icon.icon.hwnd == hwnd && icon.icon.id == id) {
            // Must come before the erase, which drops the entry and with it the window's xid.
            Undock(icon);
        }
    }
    std::erase_if(m_icons, [&](const Docked& d) { return d.icon.hwnd == hwnd && d.icon.id == id; });
}

bool X11Tray::Handle(_XEvent& event) {
    // A starting host announces itself on the root window and names the selection it took in l[1];
    // managers of other selections are passed over.
    if (event.type == ClientMessage && event.xclient.window == m_root &&
        event.xclient.message_type == m_manager &&
        static_cast<unsigned long>(event.xclient.data.l[1]) == m_selection) {
        {
            // A new host: every icon docks with it afresh.
            std::lock_guard lock(m_mutex);
            for (Docked& icon : m_icons) {
                Undock(icon);
            }
            WatchManager();
        }
        // Called with the lock released, so that it may lead back into Changed, which takes the
        // same non-recursive mutex. Embed runs from Changed alone, so an icon docks again at its
        // next Changed.
        platform::user::TrayRestarted();
        return true;
    }
    std::unique_lock lock(m_mutex);
    if (event.type == DestroyNotify && m_host != 0 && event.xdestroywindow.window == m_host) {
        // The host went: its embedded windows would be left loose on the screen.
        for (Docked& icon : m_icons) {
            Undock(icon);
        }
        m_host = 0;
        return true;
    }
    Click click;
    const bool mine = HandleIconEvent(event, click);
    lock.unlock();
    // Outside the lock: the window model calls into the tray while it holds its own.
    if (click.message != 0) {
        platform::user::InjectTrayMouse(click.hwnd, click.id, click.message);
    }
    return mine;
}

// Returns true for an event of an icon's window even when it is ignored; click.message stays 0 if
// there is nothing to send.
bool X11Tray::HandleIconEvent(_XEvent& event, Click& click) {
    auto it = std::find_if(m_icons.begin(), m_icons.end(),
                           [&](const Docked& d) { return d.xid != 0 && d.xid == event.xany.window; });
    if (it == m_icons.end()) {
        return false;
    }
    Docked& icon = *it;
    click.hwnd = icon.icon.hwnd;
    click.id = icon.icon.id;
    switch (event.type) {
    case Expose:
        // count tells how many Expose events still follow; Draw repaints the whole window, so the
        // last one is enough.
        if (event.xexpose.count == 0) {
            Draw(icon);
        }
        break;
    case ConfigureNotify:
        if (event.xconfigure.width != icon.width || event.xconfigure.height != icon.height) {
            icon.width = event.xconfigure.width;
            icon.height = event.xconfigure.height;
            Draw(icon);
        }
        break;
    case ButtonPress: {
        ButtonMessages messages{};
        if (!MessagesOf(event.xbutton.button, messages)) {
            break;
        }
        const XButtonEvent& b = event.xbutton;
        // With limits of 500 ms and 4 pixels, presses at 1000 and 1400 that lie 2 pixels apart
        // make a double click: 400 <= 500 and 2 <= 4 / 2. Wheel presses left the switch above, so
        // they do not disturb the remembered press.
        const bool twice = icon.lastButton == b.button && b.time - icon.lastTime <= GetDoubleClickTime() &&
                           std::abs(b.x_root - icon.lastX) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                           std::abs(b.y_root - icon.lastY) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Forgetting the button makes a third quick press a plain down, not another double click.
        icon.lastButton = twice ? 0 : b.button;
        icon.lastTime = b.time;
        icon.lastX = b.x_root;
        icon.lastY = b.y_root;
        click.message = twice ? messages.doubleClick : messages.down;
        break;
    }
    case ButtonRelease: {
        ButtonMessages messages{};
        if (MessagesOf(event.xbutton.button, messages)) {
            click.message = messages.up;
        }
        break;
    }
    case MotionNotify:
        // Drains the queued moves of this window, so a fast sweep sends one WM_MOUSEMOVE instead
        // of a backlog.
        while (XCheckTypedWindowEvent(m_display, icon.xid, MotionNotify, &event)) {
        }
        click.message = WM_MOUSEMOVE;
        break;
    default:
        break;
    }
    return true;
}

} // namespace platform::display

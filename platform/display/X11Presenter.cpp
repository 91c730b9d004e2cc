#include "platform/display/X11Presenter.h"

#include "platform/base/CurrentThread.h"
#include "platform/base/Gbk.h"
#include "platform/display/KeyMap.h"
#include "platform/display/Latin1.h"
#include "platform/display/X11Clipboard.h"
#include "platform/display/X11Tray.h"
#include "platform/gdi/Icon.h"
#include "platform/sys/Time.h"
#include "platform/user/HotKeys.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/VirtualKeys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#include <cairo.h>
#undef CursorShape // an X protocol constant; the name here is the window model's record

#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::display {

namespace {

unsigned ModifierMask(UINT modifiers) {
    unsigned mask = 0;
    mask |= (modifiers & MOD_ALT) ? Mod1Mask : 0;
    mask |= (modifiers & MOD_CONTROL) ? ControlMask : 0;
    mask |= (modifiers & MOD_SHIFT) ? ShiftMask : 0;
    mask |= (modifiers & MOD_WIN) ? Mod4Mask : 0;
    return mask;
}

// The lock modifiers a grab must ignore: caps lock and num lock in any state.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

unsigned int CursorFontOf(int systemId) {
    switch (systemId) {
    case 32513:
        return XC_xterm;
    case 32514:
    case 32650:
        return XC_watch;
    case 32515:
        return XC_crosshair;
    case 32516:
        return XC_center_ptr;
    case 32642:
        return XC_bottom_right_corner;
    case 32643:
        return XC_bottom_left_corner;
    case 32644:
        return XC_sb_h_double_arrow;
    case 32645:
        return XC_sb_v_double_arrow;
    case 32646:
        return XC_fleur;
    case 32648:
        return XC_circle;
    case 32649:
        return XC_hand2;
    case 32651:
        return XC_question_arrow;
    default:
        return XC_left_ptr;
    }
}

// A request that names a window gone meanwhile (a tray host that ended, say) fails; that is no
// reason to end the program, which is what Xlib's own handler does.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Said once when the connection breaks; Xlib's own handler would also end the program here, while
// windows still hold input contexts of the dead connection.
int NoteBrokenConnection(Display* display) {
    std::fprintf(stderr, "platform: the connection to the X display %s broke\n", DisplayString(display));
    return 0;
}

// Set by the handler in force while a shared segment is attached: a server that cannot reach the
// segment (another machine's) refuses the attachment.
bool g_attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    g_attachFailed = true;
    return 0;
}

// Areas smaller than this go the plain way: for them the round trip a shared put waits for costs
// more than the bytes.
constexpr long kSharedPutPixels = 64 * 64;

} // namespace

std::unique_ptr<X11Presenter> X11Presenter::Open(const char* displayName) {
    XInitThreads();
    // Input methods speak in the terms of the character type locale: a UTF-8 one when the
    // environment names none that Xlib knows.
    if (std::setlocale(LC_CTYPE, "") == nullptr || !XSupportsLocale()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    XSetLocaleModifiers("");
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        return nullptr;
    }
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF) {
        // The surfaces' pixels go to the screen as they are: only that layout is shown.
        XCloseDisplay(display);
        return nullptr;
    }
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(NoteBrokenConnection);
    return std::unique_ptr<X11Presenter>(new X11Presenter(display));
}

// The staging image in shared memory: areas are copied into its top left and put from there.
struct X11Presenter::SharedImage {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    int width = 0;
    int height = 0;
};

X11Presenter::X11Presenter(_XDisplay* display)
    : m_display(display), m_thread(GetCurrentThreadId()), m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_screen(DefaultScreen(display)), m_root(RootWindow(display, m_screen)),
      m_gc(XCreateGC(display, m_root, 0, nullptr)) {
    XSetIOErrorExitHandler(m_display, &X11Presenter::OnConnectionLost, this);
    m_wmProtocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    m_wmDelete = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    m_netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
    m_utf8String = XInternAtom(m_display, "UTF8_STRING", False);
    m_netWmState = XInternAtom(m_display, "_NET_WM_STATE", False);
    m_netWmStateAbove = XInternAtom(m_display, "_NET_WM_STATE_ABOVE", False);
    m_netWmOpacity = XInternAtom(m_display, "_NET_WM_WINDOW_OPACITY", False);
    m_netWmWindowType = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    m_netWmWindowTypeUtility = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    int shapeEvent = 0;
    int shapeError = 0;
    m_hasShape = XShapeQueryExtension(m_display, &shapeEvent, &shapeError) != False;
    m_hasShm = XShmQueryExtension(m_display) != False && std::getenv("PLATFORM_X11_NO_SHM") == nullptr;
    // Structure events of the root bring the tray host's announcement.
    XSelectInput(m_display, m_root, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    m_tray = std::make_unique<X11Tray>(m_display, m_screen, m_root);
    m_clipboard = std::make_unique<X11Clipboard>(m_display, m_root);
    OpenInputMethod();
}

void X11Presenter::OpenInputMethod() {
    m_im = XOpenIM(m_display, nullptr, nullptr, nullptr);
    if (m_im == nullptr) {
        return;
    }
    XIMStyles* styles = nullptr;
    if (XGetIMValues(m_im, XNQueryInputStyle, &styles, nullptr) == nullptr && styles != nullptr) {
        // The input method shows its composition in a window of its own (or needs none): the
        // programs draw no composition themselves.
        for (const XIMStyle wanted : {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone}) {
            for (unsigned short i = 0; i < styles->count_styles && m_imStyle == 0; ++i) {
                if (styles->supported_styles[i] == wanted) {
                    m_imStyle = wanted;
                }
            }
        }
        XFree(styles);
    }
    if (m_imStyle == 0) {
        XCloseIM(m_im);
        m_im = nullptr;
    }
}

void X11Presenter::OnConnectionLost(Display*, void* self) {
    auto* presenter = static_cast<X11Presenter*>(self);
    if (!presenter->m_lost.exchange(true)) {
        PostThreadMessage(presenter->m_thread, WM_QUIT, 1, 0);
    }
}

X11Presenter::~X11Presenter() {
    // After a broken connection the input contexts and the input method are left alone: Xlib
    // would reach through the dead connection to end them. Its other requests do nothing then.
    const bool lost = m_lost;
    for (auto& [hwnd, top] : m_windows) {
        if (top.ic != nullptr && !lost) {
            XDestroyIC(top.ic);
        }
        XDestroyWindow(m_display, top.xid);
    }
    if (m_im != nullptr && !lost) {
        XCloseIM(m_im);
    }
    if (m_cursor != 0) {
        XFreeCursor(m_display, m_cursor);
    }
    m_tray.reset();
    m_clipboard.reset();
    DropSharedImage();
    XFreeGC(m_display, m_gc);
    XCloseDisplay(m_display);
    close(m_wake);
}

int X11Presenter::Fd() const {
    return ConnectionNumber(m_display);
}

int X11Presenter::WakeFd() const {
    return m_wake;
}

void X11Presenter::Flush() {
    XFlush(m_display);
    WakeIfQueued();
}

// Xlib reads whatever the server has sent whenever it reads at all: while it writes a large image,
// while it waits for a reply. Events read that way sit in its queue, the connection's descriptor
// stays quiet, and a loop that sleeps on it would not see them until the next event came (a
// button's release read while the press's painting went out stayed unseen). Called from any thread.
void X11Presenter::WakeIfQueued() {
    if (XEventsQueued(m_display, QueuedAlready) > 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t put = write(m_wake, &one, sizeof one);
    }
}

platform::user::ScreenInfo X11Presenter::Screen() const {
    platform::user::ScreenInfo info;
    info.width = DisplayWidth(m_display, m_screen);
    info.height = DisplayHeight(m_display, m_screen);
    info.dpi = 96;
    // The display tells its resolution through the Xft.dpi resource; otherwise 96.
    if (const char* resources = XResourceManagerString(m_display)) {
        XrmDatabase db = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value;
        if (db != nullptr && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) &&
            value.addr != nullptr) {
            int dpi = std::atoi(value.addr);
            if (dpi >= 48 && dpi <= 480) {
                info.dpi = dpi;
            }
        }
        if (db != nullptr) {
            XrmDestroyDatabase(db);
        }
    }
    return info;
}

HWND X11Presenter::WindowOf(XWindow xid) const {
    for (const auto& [hwnd, top] : m_windows) {
        if (top.xid == xid) {
            return hwnd;
        }
    }
    return nullptr;
}

void X11Presenter::SetAtomProperty(XWindow xid, XAtom property, XAtom value, bool on) {
    if (on) {
        XChangeProperty(m_display, xid, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
    } else {
        XDeleteProperty(m_display, xid, property);
    }
}

void X11Presenter::AskNoDecorations(XWindow xid) {
    // The window manager's hints record: flags, functions, decorations, input mode, status; the
    // flag says that only the decorations are given.
    constexpr unsigned long kDecorationsGiven = 1ul << 1;
    unsigned long hints[5] = {kDecorationsGiven, 0, 0, 0, 0};
    const XAtom property = XInternAtom(m_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(m_display, xid, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

void X11Presenter::WindowChanged(const platform::user::TopLevelState& state) {
    int width = std::max<int>(1, state.rect.right - state.rect.left);
    int height = std::max<int>(1, state.rect.bottom - state.rect.top);
    auto it = m_windows.find(state.hwnd);
    if (it == m_windows.end()) {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(m_display, m_screen); // as an unpainted surface is
        // Windows without a caption (menus, tips, skinned frames) are placed exactly and undecorated.
        attributes.override_redirect = state.popup ? True : False;
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                LeaveWindowMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask |
                                FocusChangeMask;
        Window xid = XCreateWindow(m_display, m_root, state.rect.left, state.rect.top, width, height, 0,
                                   CopyFromParent, InputOutput, CopyFromParent,
                                   CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
        XSetWMProtocols(m_display, xid, &m_wmDelete, 1);
        if (!state.popup) {
            AskNoDecorations(xid);
        }
        if (m_cursor != 0) {
            XDefineCursor(m_display, xid, m_cursor);
        }
        it = m_windows
                 .emplace(state.hwnd, Top{xid, nullptr, state.rect, false, state.topmost, std::nullopt,
                                          nullptr, nullptr, 0})
                 .first;
        if (m_im != nullptr) {
            XIC ic =
                XCreateIC(m_im, XNInputStyle, m_imStyle, XNClientWindow, xid, XNFocusWindow, xid, nullptr);
            long imEvents = 0;
            if (ic != nullptr && XGetICValues(ic, XNFilterEvents, &imEvents, nullptr) == nullptr) {
                XSelectInput(m_display, xid, attributes.event_mask | imEvents);
            }
            it->second.ic = ic;
        }
    }
    Top& top = it->second;
    top.topmost = state.topmost;
    top.owner = state.owner;
    // A manager keeps an owned window above its owner (and with it on the desktop) by this hint.
    const auto owner = state.owner != nullptr ? m_windows.find(state.owner) : m_windows.end();
    const unsigned long transientFor = owner != m_windows.end() ? owner->second.xid : 0;
    if (transientFor != top.transientFor) {
        if (transientFor != 0) {
            XSetTransientForHint(m_display, top.xid, transientFor);
        } else {
            XDeleteProperty(m_display, top.xid, XA_WM_TRANSIENT_FOR);
        }
        top.transientFor = transientFor;
    }
    std::string title = GbkToUtf8(state.title);
    XChangeProperty(m_display, top.xid, m_netWmName, m_utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XChangeProperty(m_display, top.xid, XA_WM_NAME, m_utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | PSize | USPosition;
    hints->x = state.rect.left;
    hints->y = state.rect.top;
    hints->width = width;
    hints->height = height;
    if (state.minTrack.x > 0 || state.minTrack.y > 0) {
        hints->flags |= PMinSize;
        hints->min_width = state.minTrack.x;
        hints->min_height = state.minTrack.y;
    }
    XSetWMNormalHints(m_display, top.xid, hints);
    XFree(hints);
    SetAtomProperty(top.xid, m_netWmState, m_netWmStateAbove, state.topmost);
    SetAtomProperty(top.xid, m_netWmWindowType, m_netWmWindowTypeUtility, state.toolWindow);
    if (state.layered && state.alpha < 255) {
        unsigned long opacity = static_cast<unsigned long>(state.alpha) * 0xFFFFFFFFul / 255;
        XChangeProperty(m_display, top.xid, m_netWmOpacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&opacity), 1);
    } else {
        XDeleteProperty(m_display, top.xid, m_netWmOpacity);
    }
    if (std::memcmp(&top.rect, &state.rect, sizeof(RECT)) != 0) {
        XMoveResizeWindow(m_display, top.xid, state.rect.left, state.rect.top, width, height);
        top.rect = state.rect;
    }
    ApplyShape(top, state.windowRegion);
    bool newSurface = top.surface != state.surface;
    top.surface = state.surface;
    bool show = state.visible && !state.iconic;
    bool mappedNow = false;
    if (show && !top.mapped) {
        XMapRaised(m_display, top.xid);
        top.mapped = true;
        mappedNow = true;
        KeepOwnedAbove(state.hwnd);
        KeepTopmostAbove(top);
    } else if (!show && top.mapped) {
        XUnmapWindow(m_display, top.xid);
        top.mapped = false;
    }
    // A new surface or a newly shown window goes up whole; later changes come as SurfaceChanged.
    if (top.mapped && (newSurface || mappedNow)) {
        Put(top, RECT{0, 0, width, height});
    }
    Flush();
}

void X11Presenter::ApplyShape(Top& top, const std::optional<platform::gdi::Region>& region) {
    if (!m_hasShape || top.shape == region) {
        return;
    }
    if (!region) {
        XShapeCombineMask(m_display, top.xid, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        // The server sorts the rectangles itself: a region combined from parts need not hold them
        // in the y-x bands the faster orderings promise.
        std::vector<XRectangle> rects;
        for (const RECT& r : region->Rects()) {
            rects.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                       static_cast<unsigned short>(r.right - r.left),
                                       static_cast<unsigned short>(r.bottom - r.top)});
        }
        XShapeCombineRectangles(m_display, top.xid, ShapeBounding, 0, 0, rects.data(),
                                static_cast<int>(rects.size()), ShapeSet, Unsorted);
    }
    top.shape = region;
}

void X11Presenter::WindowGone(HWND hwnd) {
    {
        std::lock_guard lock(m_damageMutex);
        m_damage.erase(hwnd);
    }
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) {
        return;
    }
    if (it->second.ic != nullptr) {
        if (m_focusedIc == it->second.ic) {
            m_focusedIc = nullptr;
        }
        if (!m_lost) {
            XDestroyIC(it->second.ic);
        }
    }
    // The slots inside go with the X window.
    std::vector<Window> children = ChildrenOf(it->second.xid);
    for (Window child : children) {
        m_slots.erase(child);
    }
    XDestroyWindow(m_display, it->second.xid);
    m_windows.erase(it);
    Flush();
}

std::vector<unsigned long> X11Presenter::ChildrenOf(XWindow xid) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> out;
    if (XQueryTree(m_display, xid, &root, &parent, &children, &count) != 0) {
        out.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return out;
}

unsigned long X11Presenter::CreateEmbedSlot(HWND topLevel, const RECT& rect, bool visible) {
    auto it = m_windows.find(topLevel);
    if (it == m_windows.end()) {
        return 0;
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(m_display, m_screen);
    // Input inside belongs to the program that draws there: none of it reaches the top-level's window.
    attributes.do_not_propagate_mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask;
    const Window slot =
        XCreateWindow(m_display, it->second.xid, rect.left, rect.top,
                      static_cast<unsigned>(std::max<LONG>(1, rect.right - rect.left)),
                      static_cast<unsigned>(std::max<LONG>(1, rect.bottom - rect.top)), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixel | CWDontPropagate, &attributes);
    if (m_cursor != 0) {
        XDefineCursor(m_display, slot, m_cursor);
    }
    if (visible) {
        XMapWindow(m_display, slot);
    }
    m_slots.insert(slot);
    XSync(m_display, False); // the slot must exist before another program is told of it
    WakeIfQueued();
    return slot;
}

void X11Presenter::PlaceEmbedSlot(unsigned long slot, const RECT& rect, bool visible) {
    if (m_slots.count(slot) == 0) {
        return;
    }
    XMoveResizeWindow(m_display, slot, rect.left, rect.top,
                      static_cast<unsigned>(std::max<LONG>(1, rect.right - rect.left)),
                      static_cast<unsigned>(std::max<LONG>(1, rect.bottom - rect.top)));
    if (visible) {
        XMapWindow(m_display, slot);
    } else {
        XUnmapWindow(m_display, slot);
    }
    Flush();
}

void X11Presenter::DestroyEmbedSlot(unsigned long slot) {
    if (m_slots.erase(slot) != 0) {
        // The other program's window leaves first: that program ends by itself, and a window
        // destroyed under it would be an error there.
        for (unsigned long child : ChildrenOf(slot)) {
            XUnmapWindow(m_display, child);
            XReparentWindow(m_display, child, m_root, 0, 0);
        }
        XDestroyWindow(m_display, slot);
        Flush();
    }
}

void X11Presenter::FocusTopLevel(HWND topLevel) {
    auto it = m_windows.find(topLevel);
    if (it != m_windows.end() && it->second.mapped) {
        XSetInputFocus(m_display, it->second.xid, RevertToParent, CurrentTime);
        Flush();
    }
}

void X11Presenter::Put(const Top& top, const RECT& area) {
    if (top.surface == nullptr) {
        return;
    }
    const RECT whole{0, 0, cairo_image_surface_get_width(top.surface),
                     cairo_image_surface_get_height(top.surface)};
    PutAll(top, Group({area}, whole));
}

void X11Presenter::PutAll(const Top& top, const std::vector<RECT>& areas) {
    if (top.surface == nullptr || !top.mapped || areas.empty()) {
        return;
    }
    cairo_surface_flush(top.surface);
    std::vector<RECT> plain;
    std::vector<RECT> shared;
    for (const RECT& r : areas) {
        const bool large = static_cast<long>(r.right - r.left) * (r.bottom - r.top) >= kSharedPutPixels;
        (large && m_hasShm ? shared : plain).push_back(r);
    }
    if (!shared.empty() && !PutShared(top, shared)) {
        plain.insert(plain.end(), shared.begin(), shared.end());
    }
    if (plain.empty()) {
        return;
    }
    const int sw = cairo_image_surface_get_width(top.surface);
    const int sh = cairo_image_surface_get_height(top.surface);
    XImage* image = XCreateImage(m_display, DefaultVisual(m_display, m_screen), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(top.surface)),
                                 static_cast<unsigned>(sw), static_cast<unsigned>(sh), 32,
                                 cairo_image_surface_get_stride(top.surface));
    if (image == nullptr) {
        return;
    }
    for (const RECT& r : plain) {
        ++m_counts.plainPuts;
        m_counts.pixels += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
        XPutImage(m_display, top.xid, m_gc, image, r.left, r.top, r.left, r.top,
                  static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top));
    }
    image->data = nullptr; // the surface's memory stays the surface's
    XDestroyImage(image);
}

void X11Presenter::DropSharedImage() {
    if (!m_shared) {
        return;
    }
    XShmDetach(m_display, &m_shared->segment);
    XSync(m_display, False);
    m_shared->image->data = nullptr;
    XDestroyImage(m_shared->image);
    shmdt(m_shared->segment.shmaddr);
    m_shared.reset();
}

bool X11Presenter::PutShared(const Top& top, const std::vector<RECT>& areas) {
    if (!m_hasShm) {
        return false;
    }
    // Each area is staged at its own place, so that one wait for the server covers them all.
    int width = 0;
    int height = 0;
    for (const RECT& r : areas) {
        width = std::max(width, static_cast<int>(r.right));
        height = std::max(height, static_cast<int>(r.bottom));
    }
    if (!m_shared || m_shared->width < width || m_shared->height < height) {
        const int w = std::max(width, m_shared ? m_shared->width : 0);
        const int h = std::max(height, m_shared ? m_shared->height : 0);
        DropSharedImage();
        auto made = std::make_unique<SharedImage>();
        made->image = XShmCreateImage(m_display, DefaultVisual(m_display, m_screen), 24, ZPixmap, nullptr,
                                      &made->segment, static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (made->image == nullptr) {
            m_hasShm = false;
            return false;
        }
        made->segment.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(made->image->bytes_per_line) * h, IPC_CREAT | 0600);
        void* address =
            made->segment.shmid >= 0 ? shmat(made->segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (address == reinterpret_cast<void*>(-1)) {
            if (made->segment.shmid >= 0) {
                shmctl(made->segment.shmid, IPC_RMID, nullptr);
            }
            XDestroyImage(made->image);
            m_hasShm = false;
            return false;
        }
        made->segment.shmaddr = made->image->data = static_cast<char*>(address);
        made->segment.readOnly = True;
        g_attachFailed = false;
        XSync(m_display, False);
        const auto previous = XSetErrorHandler(NoteAttachError);
        XShmAttach(m_display, &made->segment);
        XSync(m_display, False);
        XSetErrorHandler(previous);
        // Marked for removal now: it goes when both sides have let go, whatever way this process ends.
        shmctl(made->segment.shmid, IPC_RMID, nullptr);
        if (g_attachFailed) {
            made->image->data = nullptr;
            XDestroyImage(made->image);
            shmdt(address);
            m_hasShm = false;
            return false;
        }
        made->width = w;
        made->height = h;
        m_shared = std::move(made);
    }
    const auto* from = cairo_image_surface_get_data(top.surface);
    const int stride = cairo_image_surface_get_stride(top.surface);
    char* to = m_shared->image->data;
    const int toStride = m_shared->image->bytes_per_line;
    for (const RECT& r : areas) {
        const auto rowBytes = static_cast<std::size_t>(r.right - r.left) * 4;
        for (LONG y = r.top; y < r.bottom; ++y) {
            std::memcpy(
                to + static_cast<std::ptrdiff_t>(y) * toStride + static_cast<std::ptrdiff_t>(r.left) * 4,
                from + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(r.left) * 4,
                rowBytes);
        }
        ++m_counts.sharedPuts;
        m_counts.pixels += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
        XShmPutImage(m_display, top.xid, m_gc, m_shared->image, static_cast<int>(r.left),
                     static_cast<int>(r.top), static_cast<int>(r.left), static_cast<int>(r.top),
                     static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top), False);
    }
    // The staging memory is written again only after the server has read it.
    XSync(m_display, False);
    ++m_counts.sharedWaits;
    return true;
}

// Called for every drawing, from the thread that draws: the area is only noted, and the loop that
// watches the display is woken to put what a burst of drawing changed, grouped, in one go.
void X11Presenter::SurfaceChanged(HWND hwnd, const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(m_damageMutex);
        m_damage[hwnd].push_back(rect);
        wake = !m_damageWaiting;
        m_damageWaiting = true;
    }
    if (wake) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t put = write(m_wake, &one, sizeof one);
    }
}

std::vector<RECT> X11Presenter::Group(const std::vector<RECT>& areas, const RECT& bounds) {
    RECT box{0, 0, 0, 0};
    long long drawn = 0;
    for (const RECT& a : areas) {
        box = box.right > box.left ? RECT{std::min(box.left, a.left), std::min(box.top, a.top),
                                          std::max(box.right, a.right), std::max(box.bottom, a.bottom)}
                                   : a;
        drawn += static_cast<long long>(a.right - a.left) * (a.bottom - a.top);
    }
    box = RECT{std::max(box.left, bounds.left), std::max(box.top, bounds.top),
               std::min(box.right, bounds.right), std::min(box.bottom, bounds.bottom)};
    if (box.right <= box.left || box.bottom <= box.top) {
        return {};
    }
    const long long boxArea = static_cast<long long>(box.right - box.left) * (box.bottom - box.top);
    // Drawing that covers most of its box (a whole repaint, one control) goes as the box.
    if (areas.size() == 1 || drawn >= boxArea / 2) {
        return {box};
    }
    // Otherwise the union without overlaps; when that has many pieces, those near each other are
    // joined (first by a coarse grid, then the pair whose box adds the least) until few are left:
    // each put costs a request and a stretch of the server's time.
    constexpr std::size_t kMostPuts = 16;
    constexpr std::size_t kGridAbove = 64;
    constexpr int kGrid = 8;
    platform::gdi::Region exact = platform::gdi::Region::FromRects(areas.data(), areas.size());
    std::vector<RECT> rects = exact.Intersect(platform::gdi::Region(bounds)).Rects();
    auto join = [](const RECT& a, const RECT& b) {
        return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
    };
    auto area = [](const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); };
    if (rects.size() > kGridAbove) {
        std::vector<RECT> cells(kGrid * kGrid, RECT{0, 0, 0, 0});
        const LONG cellWidth = std::max<LONG>(1, (box.right - box.left + kGrid - 1) / kGrid);
        const LONG cellHeight = std::max<LONG>(1, (box.bottom - box.top + kGrid - 1) / kGrid);
        for (const RECT& r : rects) {
            const LONG column = std::min<LONG>(kGrid - 1, ((r.left + r.right) / 2 - box.left) / cellWidth);
            const LONG row = std::min<LONG>(kGrid - 1, ((r.top + r.bottom) / 2 - box.top) / cellHeight);
            RECT& cell = cells[static_cast<std::size_t>(row * kGrid + column)];
            cell = cell.right > cell.left ? join(cell, r) : r;
        }
        rects.clear();
        for (const RECT& cell : cells) {
            if (cell.right > cell.left) {
                rects.push_back(cell);
            }
        }
    }
    while (rects.size() > kMostPuts) {
        std::size_t first = 0, second = 1;
        long long least = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long added = area(join(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (least < 0 || added < least) {
                    least = added;
                    first = i;
                    second = j;
                }
            }
        }
        rects[first] = join(rects[first], rects[second]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(second));
    }
    return rects;
}

void X11Presenter::PutDamage() {
    std::map<HWND, std::vector<RECT>> damage;
    {
        std::lock_guard lock(m_damageMutex);
        damage.swap(m_damage);
        m_damageWaiting = false;
    }
    bool put = false;
    for (auto& [hwnd, areas] : damage) {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) {
            continue;
        }
        Top& top = it->second;
        // The surface is made on the first drawing, after the window was shown: ask for it then.
        auto state = platform::user::DescribeTopLevel(hwnd);
        cairo_surface_t* surface = state ? state->surface : nullptr;
        if (surface == nullptr || !top.mapped) {
            if (surface != nullptr) {
                top.surface = surface;
            }
            continue;
        }
        const RECT whole{0, 0, cairo_image_surface_get_width(surface),
                         cairo_image_surface_get_height(surface)};
        if (surface != top.surface) {
            top.surface = surface;
            areas.assign(1, whole);
        }
        PutAll(top, Group(areas, whole));
        put = true;
    }
    if (put) {
        Flush();
    }
}

void X11Presenter::Raise(HWND hwnd) {
    auto it = m_windows.find(hwnd);
    if (it != m_windows.end()) {
        XRaiseWindow(m_display, it->second.xid);
        KeepOwnedAbove(hwnd);
        KeepTopmostAbove(it->second);
        Flush();
    }
}

void X11Presenter::HoldPointer(HWND hwnd, bool on) {
    const auto it = m_windows.find(hwnd);
    if (!on) {
        XUngrabPointer(m_display, CurrentTime);
        XUngrabKeyboard(m_display, CurrentTime);
    } else if (it != m_windows.end() && it->second.mapped) {
        // Owner events: over the program's own windows the events come as they would; elsewhere
        // they come to the held window, with the screen position the input is routed by.
        XGrabPointer(m_display, it->second.xid, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        // The keys too: the keyboard may be another program's (the lobby beside a frame).
        XGrabKeyboard(m_display, it->second.xid, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    }
    Flush();
}

void X11Presenter::KeepOwnedAbove(HWND owner, int depth) {
    if (depth > 8) {
        return; // an owner chain that loops ends here
    }
    for (const auto& [hwnd, top] : m_windows) {
        if (top.owner == owner && hwnd != owner && top.mapped) {
            XRaiseWindow(m_display, top.xid);
            KeepOwnedAbove(hwnd, depth + 1);
        }
    }
}

void X11Presenter::KeepTopmostAbove(const Top& raised) {
    if (raised.topmost) {
        return;
    }
    for (const auto& [hwnd, top] : m_windows) {
        if (top.topmost && top.mapped) {
            XRaiseWindow(m_display, top.xid);
        }
    }
}

// A cursor of the program's own picture, in the two colours every X server can show: black where
// the picture is dark, white where it is light, nothing where it is transparent. 0 when the shape
// carries no picture.
unsigned long X11Presenter::PictureCursor(const platform::user::CursorShape& cursor) {
    const auto icon = platform::gdi::IconOf(reinterpret_cast<HICON>(cursor.image));
    if (!icon || !icon->image) {
        return 0;
    }
    platform::gdi::Bitmap& picture = *icon->image;
    const int width = picture.Width(), height = picture.Height();
    if (width <= 0 || height <= 0 || width > 256 || height > 256) {
        return 0;
    }
    const int rowBytes = (width + 7) / 8;
    std::vector<char> dark(static_cast<std::size_t>(rowBytes * height), 0);
    std::vector<char> shown(dark.size(), 0);
    for (int y = 0; y < height; ++y) {
        const platform::gdi::Pixel* row = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            const unsigned alpha = pixel >> 24;
            if (alpha < 128) {
                continue;
            }
            const unsigned light = ((pixel >> 16 & 0xFF) * 3 + (pixel >> 8 & 0xFF) * 6 + (pixel & 0xFF)) / 10;
            const std::size_t at = static_cast<std::size_t>(y * rowBytes + x / 8);
            const char bit = static_cast<char>(1 << (x % 8));
            shown[at] = static_cast<char>(shown[at] | bit);
            if (light * 255 < 128 * alpha) {
                dark[at] = static_cast<char>(dark[at] | bit);
            }
        }
    }
    const Pixmap source = XCreateBitmapFromData(m_display, m_root, dark.data(), static_cast<unsigned>(width),
                                                static_cast<unsigned>(height));
    const Pixmap mask = XCreateBitmapFromData(m_display, m_root, shown.data(), static_cast<unsigned>(width),
                                              static_cast<unsigned>(height));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    const unsigned hotX = static_cast<unsigned>(std::clamp<long>(cursor.hotSpot.x, 0, width - 1));
    const unsigned hotY = static_cast<unsigned>(std::clamp<long>(cursor.hotSpot.y, 0, height - 1));
    const Cursor made = XCreatePixmapCursor(m_display, source, mask, &black, &white, hotX, hotY);
    XFreePixmap(m_display, source);
    XFreePixmap(m_display, mask);
    return made;
}

void X11Presenter::SetCursor(const platform::user::CursorShape& cursor) {
    Cursor shape = cursor.image != nullptr ? PictureCursor(cursor) : 0;
    if (shape == 0) {
        shape = XCreateFontCursor(m_display, CursorFontOf(cursor.systemId));
    }
    for (auto& [hwnd, top] : m_windows) {
        XDefineCursor(m_display, top.xid, shape);
    }
    if (m_cursor != 0) {
        XFreeCursor(m_display, m_cursor);
    }
    m_cursor = shape;
    Flush();
}

void X11Presenter::GrabHotKey(UINT modifiers, UINT virtualKey) {
    unsigned long keysym = KeysymOf(static_cast<int>(virtualKey));
    KeyCode code = keysym ? XKeysymToKeycode(m_display, keysym) : 0;
    if (code == 0) {
        return;
    }
    for (unsigned lock : kLockVariants) {
        XGrabKey(m_display, code, ModifierMask(modifiers) | lock, m_root, True, GrabModeAsync, GrabModeAsync);
    }
    m_hotKeys.insert({modifiers & 0xF, virtualKey});
    Flush();
}

void X11Presenter::UngrabHotKey(UINT modifiers, UINT virtualKey) {
    unsigned long keysym = KeysymOf(static_cast<int>(virtualKey));
    KeyCode code = keysym ? XKeysymToKeycode(m_display, keysym) : 0;
    if (code == 0) {
        return;
    }
    for (unsigned lock : kLockVariants) {
        XUngrabKey(m_display, code, ModifierMask(modifiers) | lock, m_root);
    }
    m_hotKeys.erase({modifiers & 0xF, virtualKey});
    Flush();
}

void X11Presenter::TrayIconChanged(const platform::user::TrayIcon& icon) {
    m_tray->Changed(icon);
    WakeIfQueued();
}

void X11Presenter::TrayIconGone(HWND hwnd, UINT id) {
    m_tray->Gone(hwnd, id);
    WakeIfQueued();
}

void X11Presenter::ClipboardChanged(const std::optional<std::string>& text) {
    m_clipboard->Offer(text);
    WakeIfQueued();
}

bool X11Presenter::ForeignClipboard(std::optional<std::string>& text) {
    const bool foreign = m_clipboard->Foreign(text);
    WakeIfQueued();
    return foreign;
}

std::string X11Presenter::LookUpKey(_XEvent& keyEvent, bool down, unsigned long& keysym) const {
    XKeyEvent& event = keyEvent.xkey;
    const auto it = m_windows.find(WindowOf(event.window));
    XIC ic = down && it != m_windows.end() ? it->second.ic : nullptr;
    KeySym symbol = NoSymbol;
    std::string text;
    if (ic != nullptr) {
        char buffer[64];
        Status status = 0;
        int length = Xutf8LookupString(ic, &event, buffer, sizeof buffer, &symbol, &status);
        if (status == XBufferOverflow && length > 0) {
            text.resize(static_cast<std::size_t>(length));
            length = Xutf8LookupString(ic, &event, text.data(), length, &symbol, &status);
        } else if (length > 0) {
            text.assign(buffer, static_cast<std::size_t>(length));
        }
        text.resize(status == XLookupChars || status == XLookupBoth
                        ? static_cast<std::size_t>(std::max(length, 0))
                        : 0);
        if (status != XLookupKeySym && status != XLookupBoth) {
            symbol = NoSymbol;
        }
    } else {
        char buffer[32];
        const int length = XLookupString(&event, buffer, sizeof buffer, &symbol, nullptr);
        // XLookupString gives Latin-1.
        text = Latin1ToUtf8(std::string(buffer, static_cast<std::size_t>(std::max(length, 0))));
    }
    keysym = symbol;
    return text;
}

// The input method composes for one window at a time: the one keys go to. Without a window
// manager no focus events come (the keys follow the pointer), so a key's window takes it too.
void X11Presenter::FocusInputContext(XWindow xid) {
    const auto it = m_windows.find(WindowOf(xid));
    XIC ic = it != m_windows.end() ? it->second.ic : nullptr;
    if (ic == m_focusedIc) {
        return;
    }
    if (m_focusedIc != nullptr) {
        XUnsetICFocus(m_focusedIc);
    }
    m_focusedIc = ic;
    if (ic != nullptr) {
        XSetICFocus(ic);
    }
}

void X11Presenter::HandleKey(_XEvent& keyEvent, bool down) {
    XKeyEvent& event = keyEvent.xkey;
    unsigned long keysym = 0;
    const std::string typed = LookUpKey(keyEvent, down, keysym);
    int vk = VirtualKeyOf(keysym);
    if (vk == 0 && event.keycode != 0) {
        // The unshifted symbol names the key (a shifted digit is still its digit key).
        vk = VirtualKeyOf(XLookupKeysym(&event, 0));
    }
    if (vk == 0) {
        // What the input method composed and committed comes as text with no key.
        if (down && !typed.empty()) {
            platform::user::InjectText(Utf8ToGbk(typed));
        }
        return;
    }
    const std::string text = down ? Utf8ToGbk(typed) : std::string();
    // A grabbed key arrives at the root without its modifiers having reached the model: the
    // modifiers the event carries go in around it.
    bool grabbed = event.window == m_root;
    const struct {
        unsigned mask;
        int vk;
    } modifiers[] = {
        {ControlMask, VK_CONTROL}, {Mod1Mask, VK_MENU}, {ShiftMask, VK_SHIFT}, {Mod4Mask, VK_LWIN}};
    if (grabbed && down) {
        for (const auto& m : modifiers) {
            if (event.state & m.mask) {
                platform::user::InjectKey(m.vk, true);
            }
        }
    }
    platform::user::InjectKey(vk, down, text);
    if (grabbed && !down) {
        for (const auto& m : modifiers) {
            if (event.state & m.mask) {
                platform::user::InjectKey(m.vk, false);
            }
        }
    }
}

bool X11Presenter::HoldsBack(const _XEvent& event) {
    const bool input = event.type == ButtonPress || event.type == ButtonRelease ||
                       event.type == MotionNotify || event.type == LeaveNotify || event.type == KeyPress ||
                       event.type == KeyRelease;
    if (!input || (event.xany.window != m_root && WindowOf(event.xany.window) == nullptr) ||
        !platform::user::InputWaiting()) {
        m_holdingSince.reset();
        return false;
    }
    // A thread that does not take its input (busy, or in a loop that looks at other messages) holds
    // up the rest only for a moment.
    constexpr DWORD kLongestHoldMs = 250;
    const DWORD now = GetTickCount();
    if (!m_holdingSince) {
        m_holdingSince = now;
    }
    if (now - *m_holdingSince > kLongestHoldMs) {
        m_holdingSince.reset();
        return false;
    }
    return true;
}

void X11Presenter::Pump() {
    if (m_lost) {
        return;
    }
    // Taken first: a wake-up given while the queue is emptied below is one more pass, never a lost one.
    std::uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t got = read(m_wake, &wakes, sizeof wakes);
    PutDamage();
    PumpEvents();
    PutDamage();
}

void X11Presenter::PumpEvents() {
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (HoldsBack(event)) {
            // Left for the pass after the loop has taken the input before it; the wake-up brings
            // that pass, since Xlib's queue no longer shows on the connection.
            XPutBackEvent(m_display, &event);
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t put = write(m_wake, &one, sizeof one);
            return;
        }
        if (event.type == KeyPress) {
            FocusInputContext(event.xkey.window);
        }
        if (m_im != nullptr && XFilterEvent(&event, None)) {
            continue; // the input method's: a key it composes with, or its own traffic
        }
        if (m_tray->Handle(event) || m_clipboard->Handle(event)) {
            continue;
        }
        switch (event.type) {
        case Expose: {
            // Put with the rest after the pass: an exposure comes as a series of rectangles.
            if (HWND hwnd = WindowOf(event.xexpose.window)) {
                const XExposeEvent& e = event.xexpose;
                std::lock_guard lock(m_damageMutex);
                m_damage[hwnd].push_back(RECT{e.x, e.y, e.x + e.width, e.y + e.height});
            }
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            bool down = event.type == ButtonPress;
            POINT at{event.xbutton.x_root, event.xbutton.y_root};
            switch (event.xbutton.button) {
            case Button1:
                platform::user::InjectMouse(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, at);
                break;
            case Button2:
                platform::user::InjectMouse(down ? WM_MBUTTONDOWN : WM_MBUTTONUP, at);
                break;
            case Button3:
                platform::user::InjectMouse(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, at);
                break;
            case Button4:
            case Button5:
                if (down) {
                    platform::user::InjectMouse(WM_MOUSEWHEEL, at,
                                                event.xbutton.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA);
                }
                break;
            default:
                break;
            }
            break;
        }
        case MotionNotify: {
            // Only the latest position of a burst of motion matters.
            while (XCheckTypedWindowEvent(m_display, event.xmotion.window, MotionNotify, &event)) {
            }
            platform::user::InjectMouse(WM_MOUSEMOVE, POINT{event.xmotion.x_root, event.xmotion.y_root});
            break;
        }
        case LeaveNotify:
            // Without it a button lit by the pointer stays lit once the pointer has gone off our
            // windows, as no motion comes from there. Leaves made by grabs are no movement.
            if (event.xcrossing.mode == NotifyNormal) {
                if (HWND hwnd = WindowOf(event.xcrossing.window)) {
                    platform::user::InjectPointerLeft(hwnd);
                }
            }
            break;
        case KeyPress:
        case KeyRelease:
            HandleKey(event, event.type == KeyPress);
            break;
        case FocusIn:
        case FocusOut:
            // Focus going into an embedded view, or coming back from one, leaves the window active.
            if (event.xfocus.detail == NotifyInferior) {
                break;
            }
            if (HWND hwnd = WindowOf(event.xfocus.window)) {
                FocusInputContext(event.type == FocusIn ? event.xfocus.window : 0);
                platform::user::InjectActivate(hwnd, event.type == FocusIn);
            }
            break;
        case ClientMessage:
            if (event.xclient.message_type == m_wmProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == m_wmDelete) {
                if (HWND hwnd = WindowOf(event.xclient.window)) {
                    platform::user::InjectClose(hwnd);
                }
            }
            break;
        case ConfigureNotify: {
            HWND hwnd = WindowOf(event.xconfigure.window);
            auto it = m_windows.find(hwnd);
            if (it == m_windows.end()) {
                break;
            }
            int x = 0;
            int y = 0;
            Window child;
            XTranslateCoordinates(m_display, event.xconfigure.window, m_root, 0, 0, &x, &y, &child);
            RECT rect{x, y, x + event.xconfigure.width, y + event.xconfigure.height};
            // Only what the window manager changed goes back: the model's own moves come back too.
            if (std::memcmp(&rect, &it->second.rect, sizeof rect) != 0) {
                it->second.rect = rect;
                platform::user::InjectMoveSize(hwnd, rect);
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace platform::display

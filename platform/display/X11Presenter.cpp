#include "platform/display/X11Presenter.h"

#include "platform/base/Gbk.h"
#include "platform/display/KeyMap.h"
#include "platform/display/Latin1.h"
#include "platform/display/X11Clipboard.h"
#include "platform/display/X11Tray.h"
#include "platform/gdi/Icon.h"
#include "platform/sys/Time.h"
#include "platform/user/HotKeys.h"
#include "platform/user/Input.h"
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
    : display_(display), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)), gc_(XCreateGC(display, root_, 0, nullptr)) {
    wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    wmDelete_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8String_ = XInternAtom(display_, "UTF8_STRING", False);
    netWmState_ = XInternAtom(display_, "_NET_WM_STATE", False);
    netWmStateAbove_ = XInternAtom(display_, "_NET_WM_STATE_ABOVE", False);
    netWmOpacity_ = XInternAtom(display_, "_NET_WM_WINDOW_OPACITY", False);
    netWmWindowType_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    netWmWindowTypeUtility_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    int shapeEvent = 0;
    int shapeError = 0;
    hasShape_ = XShapeQueryExtension(display_, &shapeEvent, &shapeError) != False;
    hasShm_ = XShmQueryExtension(display_) != False && std::getenv("PLATFORM_X11_NO_SHM") == nullptr;
    // Structure events of the root bring the tray host's announcement.
    XSelectInput(display_, root_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    tray_ = std::make_unique<X11Tray>(display_, screen_, root_);
    clipboard_ = std::make_unique<X11Clipboard>(display_, root_);
    OpenInputMethod();
}

void X11Presenter::OpenInputMethod() {
    im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (im_ == nullptr) {
        return;
    }
    XIMStyles* styles = nullptr;
    if (XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr) == nullptr && styles != nullptr) {
        // The input method shows its composition in a window of its own (or needs none): the
        // programs draw no composition themselves.
        for (const XIMStyle wanted : {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone}) {
            for (unsigned short i = 0; i < styles->count_styles && imStyle_ == 0; ++i) {
                if (styles->supported_styles[i] == wanted) {
                    imStyle_ = wanted;
                }
            }
        }
        XFree(styles);
    }
    if (imStyle_ == 0) {
        XCloseIM(im_);
        im_ = nullptr;
    }
}

X11Presenter::~X11Presenter() {
    for (auto& [hwnd, top] : windows_) {
        if (top.ic != nullptr) {
            XDestroyIC(top.ic);
        }
        XDestroyWindow(display_, top.xid);
    }
    if (im_ != nullptr) {
        XCloseIM(im_);
    }
    if (cursor_ != 0) {
        XFreeCursor(display_, cursor_);
    }
    tray_.reset();
    clipboard_.reset();
    DropSharedImage();
    XFreeGC(display_, gc_);
    XCloseDisplay(display_);
    close(wake_);
}

int X11Presenter::Fd() const {
    return ConnectionNumber(display_);
}

int X11Presenter::WakeFd() const {
    return wake_;
}

void X11Presenter::Flush() {
    XFlush(display_);
    WakeIfQueued();
}

// Xlib reads whatever the server has sent whenever it reads at all: while it writes a large image,
// while it waits for a reply. Events read that way sit in its queue, the connection's descriptor
// stays quiet, and a loop that sleeps on it would not see them until the next event came (a
// button's release read while the press's painting went out stayed unseen). Called from any thread.
void X11Presenter::WakeIfQueued() {
    if (XEventsQueued(display_, QueuedAlready) > 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t put = write(wake_, &one, sizeof one);
    }
}

platform::user::ScreenInfo X11Presenter::Screen() const {
    platform::user::ScreenInfo info;
    info.width = DisplayWidth(display_, screen_);
    info.height = DisplayHeight(display_, screen_);
    info.dpi = 96;
    // The display tells its resolution through the Xft.dpi resource; otherwise 96.
    if (const char* resources = XResourceManagerString(display_)) {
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
    for (const auto& [hwnd, top] : windows_) {
        if (top.xid == xid) {
            return hwnd;
        }
    }
    return nullptr;
}

void X11Presenter::SetAtomProperty(XWindow xid, XAtom property, XAtom value, bool on) {
    if (on) {
        XChangeProperty(display_, xid, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
    } else {
        XDeleteProperty(display_, xid, property);
    }
}

void X11Presenter::AskNoDecorations(XWindow xid) {
    // The window manager's hints record: flags, functions, decorations, input mode, status; the
    // flag says that only the decorations are given.
    constexpr unsigned long kDecorationsGiven = 1ul << 1;
    unsigned long hints[5] = {kDecorationsGiven, 0, 0, 0, 0};
    const XAtom property = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display_, xid, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

void X11Presenter::WindowChanged(const platform::user::TopLevelState& state) {
    int width = std::max<int>(1, state.rect.right - state.rect.left);
    int height = std::max<int>(1, state.rect.bottom - state.rect.top);
    auto it = windows_.find(state.hwnd);
    if (it == windows_.end()) {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(display_, screen_); // as an unpainted surface is
        // Windows without a caption (menus, tips, skinned frames) are placed exactly and undecorated.
        attributes.override_redirect = state.popup ? True : False;
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
        Window xid = XCreateWindow(display_, root_, state.rect.left, state.rect.top, width, height, 0,
                                   CopyFromParent, InputOutput, CopyFromParent,
                                   CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
        XSetWMProtocols(display_, xid, &wmDelete_, 1);
        if (!state.popup) {
            AskNoDecorations(xid);
        }
        if (cursor_ != 0) {
            XDefineCursor(display_, xid, cursor_);
        }
        it = windows_.emplace(state.hwnd, Top{xid, nullptr, state.rect, false, state.topmost, std::nullopt, nullptr}).first;
        if (im_ != nullptr) {
            XIC ic = XCreateIC(im_, XNInputStyle, imStyle_, XNClientWindow, xid, XNFocusWindow, xid, nullptr);
            long imEvents = 0;
            if (ic != nullptr && XGetICValues(ic, XNFilterEvents, &imEvents, nullptr) == nullptr) {
                XSelectInput(display_, xid, attributes.event_mask | imEvents);
            }
            it->second.ic = ic;
        }
    }
    Top& top = it->second;
    top.topmost = state.topmost;
    std::string title = GbkToUtf8(state.title);
    XChangeProperty(display_, top.xid, netWmName_, utf8String_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XChangeProperty(display_, top.xid, XA_WM_NAME, utf8String_, 8, PropModeReplace,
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
    XSetWMNormalHints(display_, top.xid, hints);
    XFree(hints);
    SetAtomProperty(top.xid, netWmState_, netWmStateAbove_, state.topmost);
    SetAtomProperty(top.xid, netWmWindowType_, netWmWindowTypeUtility_, state.toolWindow);
    if (state.layered && state.alpha < 255) {
        unsigned long opacity = static_cast<unsigned long>(state.alpha) * 0xFFFFFFFFul / 255;
        XChangeProperty(display_, top.xid, netWmOpacity_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&opacity), 1);
    } else {
        XDeleteProperty(display_, top.xid, netWmOpacity_);
    }
    if (std::memcmp(&top.rect, &state.rect, sizeof(RECT)) != 0) {
        XMoveResizeWindow(display_, top.xid, state.rect.left, state.rect.top, width, height);
        top.rect = state.rect;
    }
    ApplyShape(top, state.windowRegion);
    bool newSurface = top.surface != state.surface;
    top.surface = state.surface;
    bool show = state.visible && !state.iconic;
    bool mappedNow = false;
    if (show && !top.mapped) {
        XMapRaised(display_, top.xid);
        top.mapped = true;
        mappedNow = true;
        KeepTopmostAbove(top);
    } else if (!show && top.mapped) {
        XUnmapWindow(display_, top.xid);
        top.mapped = false;
    }
    // A new surface or a newly shown window goes up whole; later changes come as SurfaceChanged.
    if (top.mapped && (newSurface || mappedNow)) {
        Put(top, RECT{0, 0, width, height});
    }
    Flush();
}

void X11Presenter::ApplyShape(Top& top, const std::optional<platform::gdi::Region>& region) {
    if (!hasShape_ || top.shape == region) {
        return;
    }
    if (!region) {
        XShapeCombineMask(display_, top.xid, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        // The server sorts the rectangles itself: a region combined from parts need not hold them
        // in the y-x bands the faster orderings promise.
        std::vector<XRectangle> rects;
        for (const RECT& r : region->Rects()) {
            rects.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                       static_cast<unsigned short>(r.right - r.left),
                                       static_cast<unsigned short>(r.bottom - r.top)});
        }
        XShapeCombineRectangles(display_, top.xid, ShapeBounding, 0, 0, rects.data(),
                                static_cast<int>(rects.size()), ShapeSet, Unsorted);
    }
    top.shape = region;
}

void X11Presenter::WindowGone(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return;
    }
    if (it->second.ic != nullptr) {
        if (focusedIc_ == it->second.ic) {
            focusedIc_ = nullptr;
        }
        XDestroyIC(it->second.ic);
    }
    // The slots inside go with the X window.
    std::vector<Window> children = ChildrenOf(it->second.xid);
    for (Window child : children) {
        slots_.erase(child);
    }
    XDestroyWindow(display_, it->second.xid);
    windows_.erase(it);
    Flush();
}

std::vector<unsigned long> X11Presenter::ChildrenOf(XWindow xid) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> out;
    if (XQueryTree(display_, xid, &root, &parent, &children, &count) != 0) {
        out.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return out;
}

unsigned long X11Presenter::CreateEmbedSlot(HWND topLevel, const RECT& rect, bool visible) {
    auto it = windows_.find(topLevel);
    if (it == windows_.end()) {
        return 0;
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display_, screen_);
    // Input inside belongs to the program that draws there: none of it reaches the top-level's window.
    attributes.do_not_propagate_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                                       KeyReleaseMask;
    const Window slot = XCreateWindow(display_, it->second.xid, rect.left, rect.top,
                                      static_cast<unsigned>(std::max<LONG>(1, rect.right - rect.left)),
                                      static_cast<unsigned>(std::max<LONG>(1, rect.bottom - rect.top)), 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWDontPropagate,
                                      &attributes);
    if (cursor_ != 0) {
        XDefineCursor(display_, slot, cursor_);
    }
    if (visible) {
        XMapWindow(display_, slot);
    }
    slots_.insert(slot);
    XSync(display_, False); // the slot must exist before another program is told of it
    WakeIfQueued();
    return slot;
}

void X11Presenter::PlaceEmbedSlot(unsigned long slot, const RECT& rect, bool visible) {
    if (slots_.count(slot) == 0) {
        return;
    }
    XMoveResizeWindow(display_, slot, rect.left, rect.top,
                      static_cast<unsigned>(std::max<LONG>(1, rect.right - rect.left)),
                      static_cast<unsigned>(std::max<LONG>(1, rect.bottom - rect.top)));
    if (visible) {
        XMapWindow(display_, slot);
    } else {
        XUnmapWindow(display_, slot);
    }
    Flush();
}

void X11Presenter::DestroyEmbedSlot(unsigned long slot) {
    if (slots_.erase(slot) != 0) {
        // The other program's window leaves first: that program ends by itself, and a window
        // destroyed under it would be an error there.
        for (unsigned long child : ChildrenOf(slot)) {
            XUnmapWindow(display_, child);
            XReparentWindow(display_, child, root_, 0, 0);
        }
        XDestroyWindow(display_, slot);
        Flush();
    }
}

void X11Presenter::FocusTopLevel(HWND topLevel) {
    auto it = windows_.find(topLevel);
    if (it != windows_.end() && it->second.mapped) {
        XSetInputFocus(display_, it->second.xid, RevertToParent, CurrentTime);
        Flush();
    }
}

void X11Presenter::Put(const Top& top, const RECT& area) {
    if (top.surface == nullptr || !top.mapped) {
        return;
    }
    cairo_surface_flush(top.surface);
    int sw = cairo_image_surface_get_width(top.surface);
    int sh = cairo_image_surface_get_height(top.surface);
    RECT r{std::max<LONG>(0, area.left), std::max<LONG>(0, area.top), std::min<LONG>(sw, area.right),
           std::min<LONG>(sh, area.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    if (static_cast<long>(r.right - r.left) * (r.bottom - r.top) >= kSharedPutPixels && PutShared(top, r)) {
        return;
    }
    XImage* image = XCreateImage(display_, DefaultVisual(display_, screen_), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(top.surface)),
                                 static_cast<unsigned>(sw), static_cast<unsigned>(sh), 32,
                                 cairo_image_surface_get_stride(top.surface));
    if (image == nullptr) {
        return;
    }
    XPutImage(display_, top.xid, gc_, image, r.left, r.top, r.left, r.top,
              static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top));
    image->data = nullptr; // the surface's memory stays the surface's
    XDestroyImage(image);
}

void X11Presenter::DropSharedImage() {
    if (!shared_) {
        return;
    }
    XShmDetach(display_, &shared_->segment);
    XSync(display_, False);
    shared_->image->data = nullptr;
    XDestroyImage(shared_->image);
    shmdt(shared_->segment.shmaddr);
    shared_.reset();
}

bool X11Presenter::PutShared(const Top& top, const RECT& r) {
    if (!hasShm_) {
        return false;
    }
    const int width = static_cast<int>(r.right - r.left);
    const int height = static_cast<int>(r.bottom - r.top);
    if (!shared_ || shared_->width < width || shared_->height < height) {
        const int w = std::max(width, shared_ ? shared_->width : 0);
        const int h = std::max(height, shared_ ? shared_->height : 0);
        DropSharedImage();
        auto made = std::make_unique<SharedImage>();
        made->image = XShmCreateImage(display_, DefaultVisual(display_, screen_), 24, ZPixmap, nullptr,
                                      &made->segment, static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (made->image == nullptr) {
            hasShm_ = false;
            return false;
        }
        made->segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(made->image->bytes_per_line) * h,
                                     IPC_CREAT | 0600);
        void* address = made->segment.shmid >= 0 ? shmat(made->segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (address == reinterpret_cast<void*>(-1)) {
            if (made->segment.shmid >= 0) {
                shmctl(made->segment.shmid, IPC_RMID, nullptr);
            }
            XDestroyImage(made->image);
            hasShm_ = false;
            return false;
        }
        made->segment.shmaddr = made->image->data = static_cast<char*>(address);
        made->segment.readOnly = True;
        g_attachFailed = false;
        XSync(display_, False);
        const auto previous = XSetErrorHandler(NoteAttachError);
        XShmAttach(display_, &made->segment);
        XSync(display_, False);
        XSetErrorHandler(previous);
        // Marked for removal now: it goes when both sides have let go, whatever way this process ends.
        shmctl(made->segment.shmid, IPC_RMID, nullptr);
        if (g_attachFailed) {
            made->image->data = nullptr;
            XDestroyImage(made->image);
            shmdt(address);
            hasShm_ = false;
            return false;
        }
        made->width = w;
        made->height = h;
        shared_ = std::move(made);
    }
    const auto* from = cairo_image_surface_get_data(top.surface);
    const int stride = cairo_image_surface_get_stride(top.surface);
    for (int y = 0; y < height; ++y) {
        std::memcpy(shared_->image->data + static_cast<std::ptrdiff_t>(y) * shared_->image->bytes_per_line,
                    from + static_cast<std::ptrdiff_t>(r.top + y) * stride + static_cast<std::ptrdiff_t>(r.left) * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    XShmPutImage(display_, top.xid, gc_, shared_->image, 0, 0, static_cast<int>(r.left), static_cast<int>(r.top),
                 static_cast<unsigned>(width), static_cast<unsigned>(height), False);
    // The staging memory is written again only after the server has read it.
    XSync(display_, False);
    return true;
}

void X11Presenter::SurfaceChanged(HWND hwnd, const RECT& rect) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return;
    }
    Top& top = it->second;
    // The surface is made on the first drawing, after the window was shown: ask for it then.
    auto state = platform::user::DescribeTopLevel(hwnd);
    cairo_surface_t* surface = state ? state->surface : nullptr;
    if (surface != nullptr && surface != top.surface) {
        top.surface = surface;
        Put(top, RECT{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
    } else {
        Put(top, rect);
    }
    Flush();
}

void X11Presenter::Raise(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) {
        XRaiseWindow(display_, it->second.xid);
        KeepTopmostAbove(it->second);
        Flush();
    }
}

void X11Presenter::HoldPointer(HWND hwnd, bool on) {
    const auto it = windows_.find(hwnd);
    if (!on) {
        XUngrabPointer(display_, CurrentTime);
    } else if (it != windows_.end() && it->second.mapped) {
        // Owner events: over the program's own windows the events come as they would; elsewhere
        // they come to the held window, with the screen position the input is routed by.
        XGrabPointer(display_, it->second.xid, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    }
    Flush();
}

void X11Presenter::KeepTopmostAbove(const Top& raised) {
    if (raised.topmost) {
        return;
    }
    for (const auto& [hwnd, top] : windows_) {
        if (top.topmost && top.mapped) {
            XRaiseWindow(display_, top.xid);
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
    const Pixmap source = XCreateBitmapFromData(display_, root_, dark.data(), static_cast<unsigned>(width),
                                                static_cast<unsigned>(height));
    const Pixmap mask = XCreateBitmapFromData(display_, root_, shown.data(), static_cast<unsigned>(width),
                                              static_cast<unsigned>(height));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    const unsigned hotX = static_cast<unsigned>(std::clamp<long>(cursor.hotSpot.x, 0, width - 1));
    const unsigned hotY = static_cast<unsigned>(std::clamp<long>(cursor.hotSpot.y, 0, height - 1));
    const Cursor made = XCreatePixmapCursor(display_, source, mask, &black, &white, hotX, hotY);
    XFreePixmap(display_, source);
    XFreePixmap(display_, mask);
    return made;
}

void X11Presenter::SetCursor(const platform::user::CursorShape& cursor) {
    Cursor shape = cursor.image != nullptr ? PictureCursor(cursor) : 0;
    if (shape == 0) {
        shape = XCreateFontCursor(display_, CursorFontOf(cursor.systemId));
    }
    for (auto& [hwnd, top] : windows_) {
        XDefineCursor(display_, top.xid, shape);
    }
    if (cursor_ != 0) {
        XFreeCursor(display_, cursor_);
    }
    cursor_ = shape;
    Flush();
}

void X11Presenter::GrabHotKey(UINT modifiers, UINT virtualKey) {
    unsigned long keysym = KeysymOf(static_cast<int>(virtualKey));
    KeyCode code = keysym ? XKeysymToKeycode(display_, keysym) : 0;
    if (code == 0) {
        return;
    }
    for (unsigned lock : kLockVariants) {
        XGrabKey(display_, code, ModifierMask(modifiers) | lock, root_, True, GrabModeAsync, GrabModeAsync);
    }
    hotKeys_.insert({modifiers & 0xF, virtualKey});
    Flush();
}

void X11Presenter::UngrabHotKey(UINT modifiers, UINT virtualKey) {
    unsigned long keysym = KeysymOf(static_cast<int>(virtualKey));
    KeyCode code = keysym ? XKeysymToKeycode(display_, keysym) : 0;
    if (code == 0) {
        return;
    }
    for (unsigned lock : kLockVariants) {
        XUngrabKey(display_, code, ModifierMask(modifiers) | lock, root_);
    }
    hotKeys_.erase({modifiers & 0xF, virtualKey});
    Flush();
}

void X11Presenter::TrayIconChanged(const platform::user::TrayIcon& icon) {
    tray_->Changed(icon);
    WakeIfQueued();
}

void X11Presenter::TrayIconGone(HWND hwnd, UINT id) {
    tray_->Gone(hwnd, id);
    WakeIfQueued();
}

void X11Presenter::ClipboardChanged(const std::optional<std::string>& text) {
    clipboard_->Offer(text);
    WakeIfQueued();
}

bool X11Presenter::ForeignClipboard(std::optional<std::string>& text) {
    const bool foreign = clipboard_->Foreign(text);
    WakeIfQueued();
    return foreign;
}

std::string X11Presenter::LookUpKey(_XEvent& keyEvent, bool down, unsigned long& keysym) const {
    XKeyEvent& event = keyEvent.xkey;
    const auto it = windows_.find(WindowOf(event.window));
    XIC ic = down && it != windows_.end() ? it->second.ic : nullptr;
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
        text.resize(status == XLookupChars || status == XLookupBoth ? static_cast<std::size_t>(std::max(length, 0)) : 0);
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
    const auto it = windows_.find(WindowOf(xid));
    XIC ic = it != windows_.end() ? it->second.ic : nullptr;
    if (ic == focusedIc_) {
        return;
    }
    if (focusedIc_ != nullptr) {
        XUnsetICFocus(focusedIc_);
    }
    focusedIc_ = ic;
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
    bool grabbed = event.window == root_;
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
    const bool input = event.type == ButtonPress || event.type == ButtonRelease || event.type == MotionNotify ||
                       event.type == KeyPress || event.type == KeyRelease;
    if (!input || (event.xany.window != root_ && WindowOf(event.xany.window) == nullptr) ||
        !platform::user::InputWaiting()) {
        holdingSince_.reset();
        return false;
    }
    // A thread that does not take its input (busy, or in a loop that looks at other messages) holds
    // up the rest only for a moment.
    constexpr DWORD kLongestHoldMs = 250;
    const DWORD now = GetTickCount();
    if (!holdingSince_) {
        holdingSince_ = now;
    }
    if (now - *holdingSince_ > kLongestHoldMs) {
        holdingSince_.reset();
        return false;
    }
    return true;
}

void X11Presenter::Pump() {
    // Taken first: a wake-up given while the queue is emptied below is one more pass, never a lost one.
    std::uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t got = read(wake_, &wakes, sizeof wakes);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (HoldsBack(event)) {
            // Left for the pass after the loop has taken the input before it; the wake-up brings
            // that pass, since Xlib's queue no longer shows on the connection.
            XPutBackEvent(display_, &event);
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t put = write(wake_, &one, sizeof one);
            return;
        }
        if (event.type == KeyPress) {
            FocusInputContext(event.xkey.window);
        }
        if (im_ != nullptr && XFilterEvent(&event, None)) {
            continue; // the input method's: a key it composes with, or its own traffic
        }
        if (tray_->Handle(event) || clipboard_->Handle(event)) {
            continue;
        }
        switch (event.type) {
        case Expose: {
            HWND hwnd = WindowOf(event.xexpose.window);
            auto it = windows_.find(hwnd);
            if (it != windows_.end()) {
                const XExposeEvent& e = event.xexpose;
                Put(it->second, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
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
            while (XCheckTypedWindowEvent(display_, event.xmotion.window, MotionNotify, &event)) {
            }
            platform::user::InjectMouse(WM_MOUSEMOVE, POINT{event.xmotion.x_root, event.xmotion.y_root});
            break;
        }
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
            if (event.xclient.message_type == wmProtocols_ &&
                static_cast<Atom>(event.xclient.data.l[0]) == wmDelete_) {
                if (HWND hwnd = WindowOf(event.xclient.window)) {
                    platform::user::InjectClose(hwnd);
                }
            }
            break;
        case ConfigureNotify: {
            HWND hwnd = WindowOf(event.xconfigure.window);
            auto it = windows_.find(hwnd);
            if (it == windows_.end()) {
                break;
            }
            int x = 0;
            int y = 0;
            Window child;
            XTranslateCoordinates(display_, event.xconfigure.window, root_, 0, 0, &x, &y, &child);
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

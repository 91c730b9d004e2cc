#pragma once
// The seam between the window model and a presenter (platform/display): the presenter learns of
// every change of a top-level window and feeds input in. Without a presenter the model runs on a
// headless screen of 1366 x 768 at 96 DPI.

#include "platform/base/Types.h"
#include "platform/gdi/Region.h"

#include <memory>
#include <optional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gdi {
class Icon;
}

namespace platform::user {

struct ScreenInfo {
    int width = 1366;
    int height = 768;
    int dpi = 96;
};

struct TopLevelState {
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    RECT rect{}; // screen coordinates
    bool visible = false;
    bool iconic = false;
    bool zoomed = false;
    bool topmost = false;
    bool toolWindow = false;
    bool popup = false; // no caption: the presenter draws no decoration
    std::string title;  // GBK
    POINT minTrack{0, 0};
    bool layered = false;
    BYTE alpha = 255;
    std::optional<COLORREF> colorKey;
    std::optional<gdi::Region> windowRegion; // window coordinates
    int zOrder = 0;                          // 0 is the front
    cairo_surface_t* surface = nullptr;      // the window's pixels; may be null before the first paint
};

// What the pointer looks like: a system cursor (IDC_ value) or an image with its hot spot.
struct CursorShape {
    int systemId = 0;
    HCURSOR image = nullptr;
    POINT hotSpot{0, 0};
};

// An icon in the desktop's tray (NotifyIcon.h): the window and id name it.
struct TrayIcon {
    HWND hwnd = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;           // 0: the window hears nothing of the icon
    std::shared_ptr<gdi::Icon> picture; // held, so the caller may destroy its handle; may be null
    std::string tip;                    // GBK, at most 127 bytes
};

class IPresenter {
public:
    virtual ~IPresenter() = default;
    virtual ScreenInfo Screen() const = 0;
    virtual void WindowChanged(const TopLevelState& state) = 0;
    virtual void WindowGone(HWND hwnd) = 0;
    // Pixels changed in `rect` of the window's surface (window coordinates).
    virtual void SurfaceChanged(HWND hwnd, const RECT& rect) = 0;
    virtual void Raise(HWND hwnd) = 0;
    virtual void SetCursor(const CursorShape& cursor) = 0;
    // A global hot key: key presses of the combination must reach InjectKey even without focus.
    virtual void GrabHotKey(UINT modifiers, UINT virtualKey) = 0;
    virtual void UngrabHotKey(UINT modifiers, UINT virtualKey) = 0;
    // While `on`, every press and move of the pointer, also over other programs' windows, and
    // every key comes to the program (a tracked menu closes on a click anywhere else and on
    // Escape, as users expect).
    virtual void HoldPointer(HWND hwnd, bool on) {
        static_cast<void>(hwnd);
        static_cast<void>(on);
    }
    // The window asks for the user's attention (a flashing task-bar entry) until `on` is false.
    virtual void RequestAttention(HWND hwnd, bool on) {
        static_cast<void>(hwnd);
        static_cast<void>(on);
    }
    // A tray icon was added or changed, or is gone. Mouse events on it go to InjectTrayMouse.
    virtual void TrayIconChanged(const TrayIcon& icon) { static_cast<void>(icon); }
    virtual void TrayIconGone(HWND hwnd, UINT id) {
        static_cast<void>(hwnd);
        static_cast<void>(id);
    }
    // The program's clipboard changed: its text (GBK), or nothing when it holds no text. The
    // presenter offers it to the desktop's other programs.
    virtual void ClipboardChanged(const std::optional<std::string>& text) { static_cast<void>(text); }
    // True when another program holds the desktop's clipboard, with its text (GBK; nothing when it
    // has none); false when the program's own clipboard is the one to read.
    virtual bool ForeignClipboard(std::optional<std::string>& text) {
        static_cast<void>(text);
        return false;
    }
    // A native window inside a top-level window for a view that another program draws (the web
    // engine's): made at `rect` (the top-level window's window coordinates), it is the window that
    // program puts its own into. 0 when the presenter shows no native windows.
    virtual unsigned long CreateEmbedSlot(HWND topLevel, const RECT& rect, bool visible) {
        static_cast<void>(topLevel);
        static_cast<void>(rect);
        static_cast<void>(visible);
        return 0;
    }
    virtual void PlaceEmbedSlot(unsigned long slot, const RECT& rect, bool visible) {
        static_cast<void>(slot);
        static_cast<void>(rect);
        static_cast<void>(visible);
    }
    virtual void DestroyEmbedSlot(unsigned long slot) { static_cast<void>(slot); }
    // Gives the keyboard back to a top-level window after a slot's program had it.
    virtual void FocusTopLevel(HWND topLevel) { static_cast<void>(topLevel); }
};

// Installs the presenter (nullptr: headless). It is told about the windows that exist already.
void SetPresenter(IPresenter* presenter);
IPresenter* CurrentPresenter();
// Whether nobody can see the screen: no display, or the display forced headless
// (PLATFORM_DISPLAY=headless). Whatever waits on a person (a message box, a tracked menu) is
// answered without showing then.
bool IsScreenUnseen();
ScreenInfo Screen();
int ScreenDpi();
// The state the presenter is told for a top-level window (also for tests and snapshots).
std::optional<TopLevelState> DescribeTopLevel(HWND hwnd);
// Tells the presenter about a top-level window again (after any change of it).
void PresentTopLevel(HWND hwnd);

// Input from the presenter, on the thread whose loop watches the display. Coordinates are screen
// coordinates. `message` is WM_MOUSEMOVE, WM_LBUTTONDOWN... or WM_MOUSEWHEEL with `wheelDelta`.
void InjectMouse(UINT message, POINT screen, short wheelDelta = 0);
// The pointer left the top-level window for a place the presenter sends no motion from (another
// program's window, the bare screen): a leave tracked in that window ends (WM_MOUSELEAVE), as a
// move onto another of our windows would end it.
void InjectPointerLeft(HWND topLevel);
// A key going down or up, with the GBK text the press produced (empty for none).
void InjectKey(int virtualKey, bool down, const std::string& text = {});
// Text an input method committed (GBK) with no key of its own: to the focus, each double-byte
// character as WM_IME_CHAR (lead byte high), each single byte as WM_CHAR.
void InjectText(const std::string& text);
// The window manager asked to close the window (WM_CLOSE), moved or resized it, or (de)activated it.
void InjectClose(HWND hwnd);
void InjectMoveSize(HWND hwnd, const RECT& rect);
void InjectActivate(HWND hwnd, bool active);
// True while mouse or key input given in waits in a queue, not yet taken by its thread. A presenter
// gives the next piece only once the last was taken, so that a press and its release read in one
// batch still act as a click: the press's handler sees the button down and takes the capture (or
// starts its tracking loop) before the release is routed.
bool InputWaiting();

} // namespace platform::user

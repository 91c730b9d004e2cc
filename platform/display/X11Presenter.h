#pragma once
// The X11 presenter: every visible top-level window is an X window with its UTF-8 title, position,
// size, minimum size, top-most and layered state; painting copies the window's surface; X input
// (pointer, buttons, wheel, keys with their text, focus, close requests, moves) goes into the window
// model, which routes it to the window under the pointer, the capture or the focus. Typing goes
// through the X input method when one runs (XMODIFIERS), so that text composed there (Chinese)
// arrives as characters. Global hot keys are key grabs on the root window.

#include "platform/user/Presenter.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// Xlib's types, declared here so that its macros (CursorShape, None, Bool ...) stay out of the
// headers that include this one.
struct _XDisplay;
union _XEvent;
struct _XGC;
struct _XIM;
struct _XIC;

namespace platform::display {

class X11Clipboard;
class X11Tray;

class X11Presenter : public platform::user::IPresenter {
public:
    // Null when the display cannot be opened or its visual is not 24-bit true colour.
    static std::unique_ptr<X11Presenter> Open(const char* displayName);
    ~X11Presenter() override;
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    platform::user::ScreenInfo Screen() const override;
    void WindowChanged(const platform::user::TopLevelState& state) override;
    void WindowGone(HWND hwnd) override;
    void SurfaceChanged(HWND hwnd, const RECT& rect) override;
    void Raise(HWND hwnd) override;
    void SetCursor(const platform::user::CursorShape& cursor) override;
    void GrabHotKey(UINT modifiers, UINT virtualKey) override;
    void UngrabHotKey(UINT modifiers, UINT virtualKey) override;
    void HoldPointer(HWND hwnd, bool on) override;
    void TrayIconChanged(const platform::user::TrayIcon& icon) override;
    void TrayIconGone(HWND hwnd, UINT id) override;
    void ClipboardChanged(const std::optional<std::string>& text) override;
    bool ForeignClipboard(std::optional<std::string>& text) override;
    unsigned long CreateEmbedSlot(HWND topLevel, const RECT& rect, bool visible) override;
    void PlaceEmbedSlot(unsigned long slot, const RECT& rect, bool visible) override;
    void DestroyEmbedSlot(unsigned long slot) override;
    void FocusTopLevel(HWND topLevel) override;

    // The descriptors the loop watches, both handled by Pump: the connection's, and one that is
    // woken when a call here has read events ahead into the connection's queue, where the
    // connection's own descriptor no longer shows them.
    int Fd() const;
    int WakeFd() const;
    void Pump();

    // What went to the server as pixels so far: put requests through shared memory and through
    // the connection, the waits for the server to have read the shared memory, and the pixels.
    struct PutCounts {
        long sharedPuts = 0;
        long plainPuts = 0;
        long sharedWaits = 0;
        long long pixels = 0;
    };
    const PutCounts& Counts() const { return m_counts; }
    // The rectangles that show `areas` (changed parts of a surface inside `bounds`): the box when
    // the drawing covers most of it, otherwise a few rectangles covering the union.
    static std::vector<RECT> Group(const std::vector<RECT>& areas, const RECT& bounds);

private:
    struct Top {
        unsigned long xid = 0;
        cairo_surface_t* surface = nullptr;
        RECT rect{};
        bool mapped = false;
        bool topmost = false; // WS_EX_TOPMOST: stays above the others, with no window manager too
        std::optional<platform::gdi::Region> shape; // the window region the X window has been given
        _XIC* ic = nullptr;                         // the input context, when an input method runs
        HWND owner = nullptr;                       // the top-level window that owns it
        unsigned long transientFor = 0;             // the owner's X window, as told to a manager
    };

    using XWindow = unsigned long;
    using XAtom = unsigned long;

    explicit X11Presenter(_XDisplay* display);
    void Put(const Top& top, const RECT& area);
    void PutAll(const Top& top, const std::vector<RECT>& areas);
    // Large areas go through a segment of memory shared with the server (MIT-SHM) when the server
    // offers it: one copy here instead of the image through the connection, and one wait for the
    // server for all of them. False when that is not possible, and the areas are to be sent the
    // plain way.
    bool PutShared(const Top& top, const std::vector<RECT>& areas);
    // Puts the areas drawn since the last time, grouped per window.
    void PutDamage();
    void PumpEvents();
    void DropSharedImage();
    // Puts the windows `owner` owns (and theirs) back above it once it was raised, as an owned
    // window stays above its owner with no window manager too.
    void KeepOwnedAbove(HWND owner, int depth = 0);
    // Puts the top-most windows back above one that was raised (or mapped) above them.
    void KeepTopmostAbove(const Top& raised);
    void HandleKey(_XEvent& event, bool down);
    // Connects to the input method XMODIFIERS names (or the default one), when there is one.
    void OpenInputMethod();
    // Gives the input method's focus to the window's input context (none: to no context).
    void FocusInputContext(XWindow xid);
    // The key's symbol and its text (UTF-8), through the window's input context when it has one.
    std::string LookUpKey(_XEvent& event, bool down, unsigned long& keysym) const;
    // Whether the event is input to hold back while the last input given in waits to be taken.
    bool HoldsBack(const _XEvent& event);
    // Sends what is buffered; then, as after any call that may read (a round trip), wakes the loop
    // when events wait in the queue.
    void Flush();
    void WakeIfQueued();
    HWND WindowOf(XWindow xid) const;
    std::vector<unsigned long> ChildrenOf(XWindow xid);
    void SetAtomProperty(XWindow xid, XAtom property, XAtom value, bool on);
    // Asks the window manager for no decorations: the window model draws the caption and frame.
    void AskNoDecorations(XWindow xid);
    // Gives the X window the window region as its shape (none: the whole rectangle again).
    void ApplyShape(Top& top, const std::optional<platform::gdi::Region>& region);
    // An X cursor of the shape's picture (a cursor resource of the program's); 0 without one.
    unsigned long PictureCursor(const platform::user::CursorShape& cursor);

    struct SharedImage;

    // Xlib's answer to a broken connection (the server went away), in place of ending the
    // program: nothing more goes to the display, and the loop of the thread that made the
    // presenter is asked to end (WM_QUIT, exit code 1).
    static void OnConnectionLost(_XDisplay* display, void* self);

    _XDisplay* m_display;
    std::atomic<bool> m_lost{false};
    DWORD m_thread;
    int m_wake;            // an eventfd
    bool m_hasShm = false; // the server has MIT-SHM and it worked so far
    std::unique_ptr<SharedImage> m_shared;
    int m_screen;
    XWindow m_root;
    bool m_hasShape = false; // the server has the shape extension
    _XGC* m_gc;
    XAtom m_wmProtocols, m_wmDelete, m_netWmName, m_utf8String, m_netWmState, m_netWmStateAbove,
        m_netWmOpacity, m_netWmWindowType, m_netWmWindowTypeUtility;
    std::map<HWND, Top> m_windows;
    std::set<unsigned long> m_slots; // embed slots; they go with their top-level window's X window
    std::set<std::pair<UINT, UINT>> m_hotKeys;
    unsigned long m_cursor = 0;
    std::optional<DWORD> m_holdingSince; // the tick count when input was first held back
    _XIM* m_im = nullptr;
    unsigned long m_imStyle = 0;
    _XIC* m_focusedIc = nullptr;
    std::unique_ptr<X11Tray> m_tray;
    std::unique_ptr<X11Clipboard> m_clipboard;
    std::mutex m_damageMutex; // drawing threads note their areas; the display's thread puts them
    std::map<HWND, std::vector<RECT>> m_damage;
    bool m_damageWaiting = false; // the loop has been woken to put them
    PutCounts m_counts;
};

} // namespace platform::display

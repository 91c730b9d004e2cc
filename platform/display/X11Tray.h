#pragma once
// Tray icons on X11: each icon is a small window that the desktop's tray host embeds (the host owns
// the manager selection of the screen and is asked by a dock request; the window says by its embed
// information that it wants to be shown). Without a host the icons wait; when a host takes the
// selection, they dock. Clicks on an icon go to the window model as the icon's mouse messages, with
// double clicks found here.

#include "platform/user/Presenter.h"

#include <mutex>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace platform::display {

class X11Tray {
public:
    X11Tray(_XDisplay* display, int screen, unsigned long root);
    ~X11Tray();
    X11Tray(const X11Tray&) = delete;
    X11Tray& operator=(const X11Tray&) = delete;

    void Changed(const platform::user::TrayIcon& icon);
    void Gone(HWND hwnd, UINT id);
    // True when the event was the tray's (a host appearing or going, or an event of an icon).
    bool Handle(_XEvent& event);

private:
    struct Docked {
        platform::user::TrayIcon icon;
        unsigned long xid = 0;
        int width = 0;
        int height = 0;
        // The last press, for double clicks: its button, X time and position.
        unsigned lastButton = 0;
        unsigned long lastTime = 0;
        int lastX = 0;
        int lastY = 0;
    };

    // A mouse message for an icon's window, found under the lock and sent after it.
    struct Click {
        HWND hwnd = nullptr;
        UINT id = 0;
        UINT message = 0;
    };

    void WatchManager();
    void Embed(Docked& icon);
    void Undock(Docked& icon);
    void Draw(const Docked& icon);
    void Name(const Docked& icon);
    bool HandleIconEvent(_XEvent& event, Click& click);

    _XDisplay* m_display;
    int m_screen;
    unsigned long m_root;
    unsigned long m_selection, m_opcode, m_manager, m_xembedInfo, m_netWmName, m_utf8String;
    std::mutex m_mutex;
    unsigned long m_host = 0;
    std::vector<Docked> m_icons;
};

} // namespace platform::display

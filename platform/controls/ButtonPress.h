#pragma once

// A button's mouse press: the left button pressed on it captures the mouse and pushes the face, the
// face follows the mouse in and out while held, and the release inside is the click. Buttons that
// draw themselves share it with the framework's own button.

#include "platform/base/Types.h"
#include "platform/user/Messages.h"
#include "platform/user/User.h"

namespace platform {

class ButtonPress {
public:
    // True when the message is one of the press's (then the window procedure answers 0).
    // `setPushed(bool)` redraws the face; `click()` runs on a release inside.
    template <class SetPushed, class Click>
    bool Handle(HWND hWnd, UINT message, LPARAM lParam, SetPushed&& setPushed, Click&& click) {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ::SetFocus(hWnd);
            ::SetCapture(hWnd);
            m_tracking = true;
            setPushed(true);
            return true;
        case WM_MOUSEMOVE:
            if (m_tracking) {
                setPushed(Inside(hWnd, lParam));
            }
            return true;
        case WM_LBUTTONUP:
            if (m_tracking) {
                m_tracking = false;
                const bool clicked = Inside(hWnd, lParam);
                setPushed(false);
                ::ReleaseCapture();
                if (clicked) {
                    click();
                }
            }
            return true;
        case WM_CAPTURECHANGED:
            m_tracking = false;
            setPushed(false);
            return true;
        default:
            return false;
        }
    }

    // Whether a mouse position (client coordinates packed as in mouse messages) lies on the window.
    static bool Inside(HWND hWnd, LPARAM lParam) {
        RECT client{};
        ::GetClientRect(hWnd, &client);
        const POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                      static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
        return ::PtInRect(&client, p) != FALSE;
    }

private:
    bool m_tracking = false;
};

} // namespace platform

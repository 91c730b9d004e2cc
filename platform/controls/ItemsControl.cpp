/*
 * Answers the window messages that do not depend on what a control shows, and leaves painting,
 * invalidating and measuring to the derived class through virtual methods. HandleCommonMessage
 * returns false for a message that the caller still has to deal with. Font and style changes run
 * UpdateMetrics before Invalidate, so that the repaint finds the new row sizes.
 */
#include "platform/controls/ItemsControl.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/ImageListApi.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace platform {

namespace {

constexpr DWORD kControlStyleBits = 0xFFFF;

} // namespace

// Style() needs the window handle, so m_hWnd must stay declared before m_controlStyle. A style of
// 0x50010005 is kept as 0x0005.
ItemsControl::ItemsControl(HWND hWnd) : m_hWnd(hWnd), m_controlStyle(Style() & kControlStyleBits) {}

bool ItemsControl::HandleCommonMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        const HDC dc = ::BeginPaint(m_hWnd, &ps);
        if (dc != nullptr) {
            ClipChildren(dc);
            Paint(dc, ps.rcPaint);
        }
        ::EndPaint(m_hWnd, &ps);
        PaintChildren();
        return true;
    }
    case WM_ERASEBKGND:
        if (Background() != CLR_NONE) {
            RECT client{};
            ::GetClientRect(m_hWnd, &client);
            // ClipChildren may narrow the clipping of a context that came with the message, so its
            // state is put back afterwards.
            const int saved = ::SaveDC(reinterpret_cast<HDC>(wParam));
            ClipChildren(reinterpret_cast<HDC>(wParam));
            FillSolid(reinterpret_cast<HDC>(wParam), client, Background());
            ::RestoreDC(reinterpret_cast<HDC>(wParam), saved);
        }
        *result = 1;
        return true;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        UpdateMetrics();
        if (lParam != 0) {
            Invalidate();
        }
        return true;
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(m_font);
        return true;
    case WM_SETREDRAW:
        *result = ::DefWindowProc(m_hWnd, message, wParam, lParam);
        m_redraws = wParam != 0;
        // DefWindowProc has switched drawing back on by now; an Invalidate before that would be
        // lost.
        if (wParam != 0) {
            Invalidate();
        }
        return true;
    case WM_STYLECHANGED:
        // A change of the extended style arrives here too, but its bits are others, so
        // m_controlStyle keeps its value.
        if (static_cast<int>(wParam) == GWL_STYLE && lParam != 0) {
            m_controlStyle = reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew & kControlStyleBits;
        }
        UpdateMetrics();
        Invalidate();
        return true;
    case WM_GETDLGCODE:
        *result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        Invalidate(); // the selection shows differently with the focus
        NMHDR header{};
        Notify(header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return true;
    }
    default:
        return false;
    }
}

LRESULT ItemsControl::Notify(NMHDR& header, UINT code) const {
    return NotifyParent(m_hWnd, header, code);
}

DWORD ItemsControl::Style() const {
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
}

int ItemsControl::ClientHeight() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return client.bottom - client.top;
}

HFONT ItemsControl::Font() const {
    return ControlFont(m_font);
}

} // namespace platform

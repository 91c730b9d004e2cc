#pragma once
// Mouse input: capture, leave tracking, the pointer position and cursors.

#include "platform/base/Types.h"

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr short WHEEL_DELTA = 120;

// WM_NCHITTEST results.
constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTSIZE = 4;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTCLOSE = 20;

// WM_MOUSEACTIVATE results.
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// The mouse messages go to this window (client coordinates) until released; WM_CAPTURECHANGED tells
// the window that loses it.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
namespace platform::user {
// A tracked menu's hold on the pointer and the keys: while held, a press anywhere on the screen,
// also over another program, comes to the capture window (which closes the menu on it), and every
// key to the menu's window, whichever window had the keyboard.
void HoldPointer(HWND hwnd, bool on);
// Whether a left-button release is being routed now: its key state is up, but the window it goes
// to (whose thread answers where the pointer is) has not been given it yet.
bool LeftReleaseInFlight();
} // namespace platform::user
// TME_LEAVE: WM_MOUSELEAVE is posted once the pointer leaves the window's client area.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event);
BOOL GetCursorPos(LPPOINT pt);
BOOL SetCursorPos(int x, int y);

// System cursors, as the resource ids LoadCursor takes.
#define IDC_ARROW (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32512)))
#define IDC_IBEAM (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32513)))
#define IDC_WAIT (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32514)))
#define IDC_CROSS (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32515)))
#define IDC_UPARROW (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32516)))
#define IDC_SIZENWSE (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32642)))
#define IDC_SIZENESW (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32643)))
#define IDC_SIZEWE (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32644)))
#define IDC_SIZENS (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32645)))
#define IDC_SIZEALL (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32646)))
#define IDC_NO (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32648)))
#define IDC_HAND (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32649)))
#define IDC_APPSTARTING (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32650)))
#define IDC_HELP (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32651)))

// A system cursor (instance null and an IDC_ id), or a cursor resource of the program through the
// loader that the resource store installs.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);

#pragma once
// Icons in the desktop's notification area (the system tray). A window adds an icon under an id of
// its own, with a picture, a tip and a callback message; mouse events on the icon come back to the
// window as that message, with the id in wParam and the mouse message (WM_LBUTTONDBLCLK,
// WM_RBUTTONUP ...) in lParam. The presenter shows the icons where the desktop has a tray; without
// one they are kept, and shown when a tray appears.

#include "platform/base/Types.h"

constexpr DWORD NIM_ADD = 0x00000000;
constexpr DWORD NIM_MODIFY = 0x00000001;
constexpr DWORD NIM_DELETE = 0x00000002;
constexpr DWORD NIM_SETFOCUS = 0x00000003;
constexpr DWORD NIM_SETVERSION = 0x00000004;

constexpr UINT NIF_MESSAGE = 0x00000001;
constexpr UINT NIF_ICON = 0x00000002;
constexpr UINT NIF_TIP = 0x00000004;
constexpr UINT NIF_STATE = 0x00000008;
constexpr UINT NIF_INFO = 0x00000010;

struct NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    CHAR szInfo[256];
    union {
        UINT uTimeout;
        UINT uVersion;
    };
    CHAR szInfoTitle[64];
    DWORD dwInfoFlags;
};
using NOTIFYICONDATA = NOTIFYICONDATAA;
using PNOTIFYICONDATAA = NOTIFYICONDATAA*;
using PNOTIFYICONDATA = NOTIFYICONDATAA*;

// NIM_ADD of an icon that exists already changes it and succeeds: the platform keeps icons when the
// tray restarts, so a window that adds its icon again on "TaskbarCreated" must not fail. The icon
// and the tip are copied. Balloons (NIF_INFO) and states are accepted and not shown. Only the
// classic callback form is given, so NIM_SETVERSION fails.
BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data);
inline BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATAA data) {
    return Shell_NotifyIconA(message, data);
}

#pragma once
// The lobby's icon in the system tray: one record with its id, owner and callback message; the
// first SetIcon adds it, later ones change it, and a null icon takes it away.

#include "platform/user/NotifyIcon.h"

class CTrayIcon {
public:
    explicit CTrayIcon(UINT id);

    void Bind(HWND owner, UINT callbackMessage);
    // The system call's result; a null icon when none is shown is TRUE without a call.
    BOOL SetIcon(HICON icon, LPCSTR tip);
    BOOL Remove() { return SetIcon(nullptr, nullptr); }
    bool IsShown() const { return m_bShown; }

private:
    NOTIFYICONDATA m_data{};
    bool m_bShown = false;
};

/*
 * Keeps one Shell_NotifyIcon record and chooses between add, modify and delete from the icon given
 * and m_bShown. Bind comes before SetIcon, or the icon is added without a callback message.
 */
#include "lobby/app/TrayIcon.h"

#include "platform/base/Gbk.h"

CTrayIcon::CTrayIcon(UINT id) {
    m_data.cbSize = sizeof(m_data);
    m_data.uID = id;
}

void CTrayIcon::Bind(HWND owner, UINT callbackMessage) {
    m_data.hWnd = owner;
    m_data.uCallbackMessage = callbackMessage;
}

BOOL CTrayIcon::SetIcon(HICON icon, LPCSTR tip) {
    m_data.uFlags = m_data.hWnd != nullptr ? NIF_MESSAGE : 0;
    if (tip != nullptr) {
        platform::CopyGbk(m_data.szTip, tip);
        m_data.uFlags |= NIF_TIP;
    }
    if (icon == nullptr) {
        if (!m_bShown) {
            return TRUE;
        }
        m_bShown = false;
        return Shell_NotifyIcon(NIM_DELETE, &m_data);
    }
    m_data.hIcon = icon;
    m_data.uFlags |= NIF_ICON;
    const BOOL result = Shell_NotifyIcon(m_bShown ? NIM_MODIFY : NIM_ADD, &m_data);
    // A failed add leaves m_bShown false, so the next call adds again.
    if (result) {
        m_bShown = true;
    }
    return result;
}

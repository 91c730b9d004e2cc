/*
 * Creates the hot-key window and turns key codes into display text through the platform's naming
 * functions.
 */
#include "platform/mfc/HotKeyCtrl.h"

#include "platform/controls/HotKeyControl.h"

BOOL CHotKeyCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(HOTKEY_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

// The second argument is ignored, so the name depends on vk alone.
CString CHotKeyCtrl::GetKeyName(UINT vk, BOOL) {
    return CString(std::string_view(platform::HotKeyName(vk)));
}

CString CHotKeyCtrl::GetHotKeyName() const {
    WORD key = 0;
    WORD modifiers = 0;
    GetHotKey(key, modifiers);
    return CString(std::string_view(platform::HotKeyText(key, modifiers)));
}

IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)

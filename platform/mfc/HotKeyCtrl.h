/*
 * Sets and reads a hot key through messages that carry the key and its modifiers as two bytes of
 * one word, and sends the rules for combinations that are not allowed.
 */
#pragma once
// The framework's hot-key control.

#include "platform/base/CString.h"
#include "platform/controls/HotKeyTypes.h"
#include "platform/mfc/Wnd.h"

class CHotKeyCtrl : public CWnd {
    DECLARE_DYNAMIC(CHotKeyCtrl)

public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Both arguments are cut to one byte: key 0x41 with modifiers 0x02 is sent as 0x0241.
    void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers) {
        SendMessage(HKM_SETHOTKEY,
                    MAKEWORD(static_cast<BYTE>(wVirtualKeyCode), static_cast<BYTE>(wModifiers)));
    }
    // The key in the low byte, the HOTKEYF_ modifiers in the next.
    DWORD GetHotKey() const { return static_cast<DWORD>(SendMessage(HKM_GETHOTKEY)); }
    // Splits the packed word again: 0x0241 gives key 0x41 and modifiers 0x02.
    void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const {
        const DWORD key = GetHotKey();
        wVirtualKeyCode = LOBYTE(static_cast<WORD>(key));
        wModifiers = HIBYTE(static_cast<WORD>(key));
    }
    void SetRules(WORD wInvalidComb, WORD wModifiers) {
        SendMessage(HKM_SETRULES, wInvalidComb, MAKELPARAM(wModifiers, 0));
    }
    CString GetHotKeyName() const;
    static CString GetKeyName(UINT vk, BOOL fExtended);
};

/*
 * Lets the user choose a key combination by pressing it, and shows it as text. Key messages track
 * the modifiers held down and pass any other key to Set, which applies the parent's rules, stores
 * the result and reports EN_CHANGE. HKM_SETHOTKEY goes through the same Set but without the
 * notification. HotKeyName and HotKeyText turn a combination into text for the control and for
 * other callers.
 */
#include "platform/controls/HotKeyControl.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/HotKeyTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cstdio>

namespace platform {

namespace {

// Keys whose names cannot be worked out from their codes; HotKeyName looks here before trying the
// ranges.
constexpr struct {
    UINT key;
    const char* name;
} kKeyNames[] = {
    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},          {VK_RETURN, "Enter"},       {VK_PAUSE, "Pause"},
    {VK_ESCAPE, "Esc"},     {VK_SPACE, "Space"},      {VK_PRIOR, "Page Up"},      {VK_NEXT, "Page Down"},
    {VK_END, "End"},        {VK_HOME, "Home"},        {VK_LEFT, "Left"},          {VK_UP, "Up"},
    {VK_RIGHT, "Right"},    {VK_DOWN, "Down"},        {VK_INSERT, "Insert"},      {VK_DELETE, "Delete"},
    {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},        {VK_SUBTRACT, "Num -"},     {VK_DECIMAL, "Num Del"},
    {VK_DIVIDE, "Num /"},   {VK_NUMLOCK, "Num Lock"}, {VK_SCROLL, "Scroll Lock"},
};

// Which rule (HKCOMB_*) a set of modifiers falls under.
WORD CombinationOf(WORD modifiers) {
    // The mask drops HOTKEYF_EXT, so an extended key falls under the same rule as a plain one.
    // Only all three modifiers together reach the default.
    switch (modifiers & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT)) {
    case 0:
        return HKCOMB_NONE;
    case HOTKEYF_SHIFT:
        return HKCOMB_S;
    case HOTKEYF_CONTROL:
        return HKCOMB_C;
    case HOTKEYF_ALT:
        return HKCOMB_A;
    case HOTKEYF_SHIFT | HOTKEYF_CONTROL:
        return HKCOMB_SC;
    case HOTKEYF_SHIFT | HOTKEYF_ALT:
        return HKCOMB_SA;
    case HOTKEYF_CONTROL | HOTKEYF_ALT:
        return HKCOMB_CA;
    default:
        return HKCOMB_SCA;
    }
}

// The chosen key and modifiers are kept apart from the modifiers held at the moment, so letting go
// of Ctrl does not change a combination already chosen.
class HotKeyField {
public:
    explicit HotKeyField(HWND hWnd) : m_hWnd(hWnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::string Text() const;
    void Set(UINT key, WORD modifiers, bool byUser);
    void Paint();

    HWND m_hWnd;
    UINT m_key = 0;
    WORD m_modifiers = 0;
    WORD m_held = 0; // modifiers held down now
    // The HKCOMB_ combinations the parent forbids, and the modifiers that take their place.
    WORD m_invalid = 0;
    WORD m_replacement = 0;
    HFONT m_font = nullptr;
};

// Until a key is chosen, the modifiers held down are shown as a combination in progress, such as
// "Ctrl + ".
std::string HotKeyField::Text() const {
    const std::string text = HotKeyText(m_key, m_key != 0 ? m_modifiers : m_held);
    return text.empty() ? "无" : text;
}

void HotKeyField::Set(UINT key, WORD modifiers, bool byUser) {
    // Forbidden modifiers are replaced, not added to: with HKCOMB_NONE forbidden and Control as
    // the replacement, a plain A becomes Ctrl + A. Key 0 clears the field and is not subject to
    // the rules.
    if (key != 0 && (m_invalid & CombinationOf(modifiers)) != 0) {
        modifiers = m_replacement;
    }
    m_key = key;
    m_modifiers = modifiers;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (byUser) {
        NotifyParent(m_hWnd, EN_CHANGE);
    }
}

void HotKeyField::Paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc != nullptr) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        FillSolid(dc, client, ::GetSysColor(::IsWindowEnabled(m_hWnd) ? COLOR_WINDOW : COLOR_BTNFACE));
        ::DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
        const HGDIOBJ old = ::SelectObject(dc, ControlFont(m_font));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        RECT text = client;
        ::InflateRect(&text, -3, -2);
        const std::string shown = Text();
        ::DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, old);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT HotKeyField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE:
        // Asks for all keys, so that a dialog leaves Tab, Enter, Esc and the arrows to this
        // control and they can be chosen too.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN:
        ::SetFocus(m_hWnd);
        return 0;
    case WM_KEYDOWN:
    // Keys pressed with Alt arrive as WM_SYSKEY messages. Handling them here makes Alt
    // combinations possible and keeps them from the default handling, such as opening a menu.
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        const WORD flag = wParam == VK_SHIFT     ? HOTKEYF_SHIFT
                          : wParam == VK_CONTROL ? HOTKEYF_CONTROL
                          : wParam == VK_MENU    ? HOTKEYF_ALT
                                                 : 0;
        if (flag != 0) {
            m_held = down ? (m_held | flag) : (m_held & ~flag);
            // The held modifiers show only while no key is chosen, so only then is there something
            // to repaint.
            if (m_key == 0) {
                ::InvalidateRect(m_hWnd, nullptr, TRUE);
            }
        } else if (down && wParam == VK_BACK && m_held == 0) {
            Set(0, 0, true);
        } else if (down) {
            // Bit 24 of lParam marks an extended key, for example an arrow key outside the number
            // pad.
            const bool extended = (static_cast<DWORD_PTR>(lParam) & (1u << 24)) != 0;
            Set(static_cast<UINT>(wParam), static_cast<WORD>(m_held | (extended ? HOTKEYF_EXT : 0)), true);
        }
        return 0;
    }
    case WM_KILLFOCUS:
        // The key-up of a modifier still held will go to another window, so it would otherwise
        // seem held for good.
        m_held = 0;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case HKM_SETHOTKEY:
        Set(LOBYTE(static_cast<WORD>(wParam)), HIBYTE(static_cast<WORD>(wParam)), false);
        return 0;
    case HKM_GETHOTKEY:
        // The key is in the low byte and the modifiers in the high byte, the same layout
        // HKM_SETHOTKEY takes: key 0x41 with modifiers 0x02 gives 0x0241.
        return MAKEWORD(static_cast<BYTE>(m_key), static_cast<BYTE>(m_modifiers));
    case HKM_SETRULES:
        // The rules apply from the next Set on; the combination already stored is not checked
        // again.
        m_invalid = static_cast<WORD>(wParam);
        m_replacement = LOWORD(static_cast<DWORD_PTR>(lParam));
        return 0;
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

// Tries the table, then the function keys, number pad digits, and letters and digits, whose codes
// run in sequence: VK_F1 + 11 gives "F12". Any other key is shown by its code in hexadecimal.
std::string HotKeyName(UINT virtualKey) {
    for (const auto& entry : kKeyNames) {
        if (entry.key == virtualKey) {
            return entry.name;
        }
    }
    char name[16];
    if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 23) {
        std::snprintf(name, sizeof name, "F%u", virtualKey - VK_F1 + 1);
    } else if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) {
        std::snprintf(name, sizeof name, "Num %u", virtualKey - VK_NUMPAD0);
    } else if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
        std::snprintf(name, sizeof name, "%c", static_cast<char>(virtualKey));
    } else {
        std::snprintf(name, sizeof name, "0x%02X", virtualKey);
    }
    return name;
}

// Always names the modifiers in the order Ctrl, Shift, Alt, whatever order they were pressed in.
// With key 0 the text ends in " + ", and with no modifiers either it is empty, which
// HotKeyField::Text relies on.
std::string HotKeyText(UINT virtualKey, WORD modifiers) {
    std::string text;
    if (modifiers & HOTKEYF_CONTROL) {
        text += "Ctrl + ";
    }
    if (modifiers & HOTKEYF_SHIFT) {
        text += "Shift + ";
    }
    if (modifiers & HOTKEYF_ALT) {
        text += "Alt + ";
    }
    if (virtualKey != 0) {
        text += HotKeyName(virtualKey);
    }
    return text;
}

LRESULT HotKeyWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<HotKeyField>(hWnd, message, wParam, lParam);
}

} // namespace platform

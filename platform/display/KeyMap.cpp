/*
 * Translates between X11 keysyms and Windows virtual key codes in both directions. Letters,
 * digits, keypad digits and F1 to F12 are runs of consecutive codes on both sides and are
 * converted by offset; the rest goes through one table searched in order. The translation is not
 * one to one, so a round trip may return a different keysym.
 */
#include "platform/display/KeyMap.h"

#include "platform/user/VirtualKeys.h"

#include <X11/keysym.h>

namespace platform::display {

namespace {

struct Pair {
    unsigned long keysym;
    int vk;
};

// Where two keysyms share a key code, the order matters: KeysymOf returns the first. VK_RETURN
// therefore gives XK_Return, not the keypad's Enter, and VK_SHIFT gives the left key.
const Pair kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Print, VK_SNAPSHOT},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
};

} // namespace

// Both cases of a letter give the same code, as virtual keys name keys and not characters: XK_b
// and XK_B both become 'B'. Zero means that the keysym has no counterpart here.
int VirtualKeyOf(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z) {
        return static_cast<int>('A' + (keysym - XK_a));
    }
    if (keysym >= XK_A && keysym <= XK_Z) {
        return static_cast<int>('A' + (keysym - XK_A));
    }
    if (keysym >= XK_0 && keysym <= XK_9) {
        return static_cast<int>('0' + (keysym - XK_0));
    }
    // Keypad digits keep their own codes, so XK_KP_5 becomes VK_NUMPAD0 + 5 and not '5'.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        return static_cast<int>(VK_NUMPAD0 + (keysym - XK_KP_0));
    }
    if (keysym >= XK_F1 && keysym <= XK_F12) {
        return static_cast<int>(VK_F1 + (keysym - XK_F1));
    }
    for (const Pair& p : kKeys) {
        if (p.keysym == keysym) {
            return p.vk;
        }
    }
    return 0;
}

// Letters come back as the lower-case keysym, so XK_B turned into 'B' returns as XK_b. Zero means
// no match.
unsigned long KeysymOf(int vk) {
    if ((vk >= 'A' && vk <= 'Z')) {
        return XK_a + static_cast<unsigned long>(vk - 'A');
    }
    if (vk >= '0' && vk <= '9') {
        return XK_0 + static_cast<unsigned long>(vk - '0');
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        return XK_KP_0 + static_cast<unsigned long>(vk - VK_NUMPAD0);
    }
    if (vk >= VK_F1 && vk <= VK_F12) {
        return XK_F1 + static_cast<unsigned long>(vk - VK_F1);
    }
    for (const Pair& p : kKeys) {
        if (p.vk == vk) {
            return p.keysym;
        }
    }
    return 0;
}

} // namespace platform::display

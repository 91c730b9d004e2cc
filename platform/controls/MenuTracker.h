#pragma once
// A popup menu tracked on a display: each level (the menu and any sub-menu opened from it) is a
// top-most pop-up window of the menu class beside the pointer, drawn in the menu colours or by its
// owner (WM_MEASUREITEM / WM_DRAWITEM with ODT_MENU for MF_OWNERDRAW items). It holds the capture:
// moving over an item lights it (WM_MENUSELECT to the owner); resting on a sub-menu's item for the
// menu delay opens it (WM_INITMENUPOPUP first), a press on it opens it at once. An open sub-menu
// stays for the delay while the pointer crosses other items of its parent, so that a slanted move
// into it does not close it. Releasing the button on an enabled command chooses it; a press outside
// every level, Esc, or the owner losing the capture dismisses the menu. Up and Down move the light,
// Right and Left open and close sub-menus at once, Enter chooses, an item's '&' letter chooses it.

#include "platform/base/Types.h"
#include "platform/controls/MenuApi.h"
#include "platform/user/NestedLoop.h"

#include <string>
#include <vector>

namespace platform {

// How long the pointer rests on an item before its sub-menu opens, or before a sub-menu that it left
// for another item closes: 400 ms, as the desktop's menus wait.
UINT MenuShowDelay();
void SetMenuShowDelay(UINT delayMs);

class MenuTracker {
public:
    MenuTracker(UINT flags, HWND owner);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Shows the menu at the point (aligned as the TPM_ flags say, kept on the work area) and runs
    // until it is ended; returns the chosen command id, 0 when dismissed.
    UINT Track(HMENU menu, POINT at);

private:
    struct Item {
        MenuEntry entry;
        RECT rect{}; // client coordinates of its level's window
    };
    struct Level {
        HMENU menu = nullptr;
        HWND hwnd = nullptr;
        std::vector<Item> items;
        int hot = -1;
        int opened = -1; // the item whose sub-menu is the next level
    };

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool PreTranslate(MSG& msg);

    // Opens a level for the menu with its top-left at `at`, or (when it does not fit to the right
    // or below) mirrored around `parentItem`, a screen rectangle.
    void Open(HMENU menu, POINT at, const RECT* parentItem);
    void CloseAbove(std::size_t keep);
    void Measure(Level& level);
    void Paint(const Level& level, HDC dc);
    void PaintItem(const Level& level, std::size_t index, HDC dc);
    // The level and item under a screen point; false when the point is on no level.
    bool At(POINT screen, std::size_t& level, int& item) const;
    // Lights an item (-1: none) and tells the owner. From the keys the levels above close at once;
    // from the pointer they wait for the menu delay, and so does the lit item's sub-menu.
    void SetHot(std::size_t level, int item, bool byPointer);
    void Light(std::size_t level, int item);
    // The delay is up (or a press asks at once): the level's open sub-menu gives way to the lit one.
    void Settle(std::size_t level);
    void OpenSubMenu(std::size_t level, int item);
    // The pointer reached a level: the levels below light again the items whose sub-menus are open.
    void Reclaim(std::size_t level);
    std::size_t LevelOf(HWND hwnd) const;
    void Choose(std::size_t level, int item);
    void Step(int direction);
    static char Mnemonic(const std::string& text);
    void ChooseByMnemonic(std::size_t level, char key);
    void Notify(UINT message, WPARAM wParam, LPARAM lParam) const;
    bool Selectable(const Item& item) const;

    UINT m_flags;
    HWND m_owner;
    std::vector<Level> m_levels;
    user::NestedLoop m_loop;
    UINT m_chosen = 0;
    bool m_ending = false;
};

} // namespace platform

#pragma once
// Menus: items with ids, texts, check and enable states, separators and sub-menus, made in code or
// from menu tables registered by number, and popup menus tracked as Windows does. A popup that
// nobody can see is answered by the menu responder (or dismissed without one).

#include "platform/base/Types.h"

#include <functional>
#include <string>
#include <vector>

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_MOUSESELECT = 0x8000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// RemoveMenu keeps a removed sub-menu; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Both return the item's previous state (MF_CHECKED or MF_GRAYED | MF_DISABLED), or -1 for no item.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
int GetMenuItemCount(HMENU hMenu);
UINT GetMenuItemID(HMENU hMenu, int nPos);
HMENU GetSubMenu(HMENU hMenu, int nPos);
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
// With TPM_RETURNCMD returns the chosen id (0 when dismissed); otherwise posts WM_COMMAND with the
// chosen id to the owner and returns whether an item was chosen. On a display the menu is shown and
// tracked (MenuTracker.h); a responder, or a screen nobody sees, answers it instead.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
HMENU LoadMenu(HINSTANCE hInstance, UINT nIDResource);

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_FTYPE = 0x0100;
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_GRAYED = MF_GRAYED | MF_DISABLED;
constexpr UINT MFS_CHECKED = MF_CHECKED;

struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using MENUITEMINFO = MENUITEMINFOA;
using LPCMENUITEMINFO = const MENUITEMINFOA*;
// Changes what `fMask` names of an item (MIIM_FTYPE, MIIM_STATE, MIIM_ID, MIIM_DATA, MIIM_STRING).
// An owner-drawn item may keep a string too: its '&' letter chooses it and GetMenuString reads it.
BOOL SetMenuItemInfo(HMENU hMenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO lpmii);

namespace platform {

// A menu table: items in order; an item with sub-items is a popup.
struct MenuItemTemplate {
    UINT id = 0;
    std::string text; // GBK; empty with MF_SEPARATOR
    UINT flags = MF_STRING;
    std::vector<MenuItemTemplate> popup;
};
void RegisterMenuTemplate(UINT id, std::vector<MenuItemTemplate> items);

// An item as its menu holds it: a popup item's sub-menu, an owner-drawn item's data.
struct MenuEntry {
    UINT flags = 0;
    UINT id = 0; // 0 for a popup item
    HMENU subMenu = nullptr;
    std::string text; // GBK; empty for separators, bitmaps and owner-drawn items
    ULONG_PTR data = 0;
};
std::vector<MenuEntry> ReadMenu(HMENU menu);

// What a responder sees of a tracked popup, and chooses from.
struct MenuRequest {
    HWND owner = nullptr;
    UINT flags = 0;
    POINT at{0, 0};
    struct Item {
        UINT id;
        std::string text;
        UINT flags;
        int depth; // 0 for the popup's own items, 1 for those of its sub-menus ...
    };
    std::vector<Item> items;
};
// Returns the id chosen, 0 for none; ids of disabled items, separators or popups count as none.
using MenuResponder = std::function<UINT(const MenuRequest&)>;
MenuResponder SetMenuResponder(MenuResponder responder);

} // namespace platform

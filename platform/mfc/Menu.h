#pragma once
// The framework's menu object over a menu handle. An owner-drawn item of a menu that an object
// holds is measured and drawn by that object: the owner window's WM_MEASUREITEM and WM_DRAWITEM of
// ODT_MENU come to its MeasureItem and DrawItem.

#include "platform/controls/ListBoxTypes.h"
#include "platform/controls/MenuApi.h"
#include "platform/controls/OwnerDraw.h"

#include <memory>
#include <vector>

class CWnd;

class CMenu {
public:
    HMENU m_hMenu = nullptr;

    CMenu() = default;
    // A menu still attached when the object goes is destroyed with it.
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
    // The sub-menu's handle at the position, wrapped; null when the item is no popup. The wrapper
    // lives as long as this object.
    CMenu* GetSubMenu(int nPos) const;
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // An owner-drawn item of this menu: its size, its picture.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    // The object that holds the menu (not a sub-menu's wrapper), or null.
    static CMenu* FromHandlePermanent(HMENU hMenu);
    // The owner window's WM_MEASUREITEM / WM_DRAWITEM for a menu item, given to the object of the
    // item's menu: the menu drawn, or the one that holds an item of that id and data (looked for
    // first among this thread's tracked menus and their sub-menus). False when no object holds it.
    static bool AnswerMenuMeasure(LPMEASUREITEMSTRUCT item);
    static bool AnswerMenuDraw(LPDRAWITEMSTRUCT item);

private:
    bool m_owned = true; // a wrapper of a sub-menu does not destroy it
    mutable std::vector<std::unique_ptr<CMenu>> m_subMenus;
};

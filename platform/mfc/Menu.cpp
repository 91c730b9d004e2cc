/*
 * Wraps menu handles in objects and brings owner-draw requests to the object that holds the item's
 * menu. Attach enters a handle in a map shared by all threads, and Detach takes it out again; the
 * measure and draw answers look objects up there. TrackPopupMenu also keeps a per-thread stack of
 * running menus, which the measure search tries first. The item methods pass m_hMenu straight to
 * the platform call of the same name.
 */
#include "platform/mfc/Menu.h"

#include "platform/mfc/Wnd.h"

#include <map>
#include <mutex>

namespace {

// The objects that hold menus; menus are the program's, shared by its threads.
struct MenuObjects {
    // Guards `objects`. It is not recursive, so code that holds it must not call Attach, Detach or
    // FromHandlePermanent.
    std::mutex mutex;
    std::map<HMENU, CMenu*> objects;
};
MenuObjects& Objects() {
    static MenuObjects objects;
    return objects;
}

// The menus this thread tracks now, innermost last: where a measured item is looked for first.
thread_local std::vector<HMENU> t_tracked;

// The menu of `root`'s tree that holds the item WM_MEASUREITEM names (a command, or a popup item's
// sub-menu, with the item's data), or null.
HMENU HolderOf(HMENU root, UINT itemId, ULONG_PTR data) {
    // Depth first: a popup's whole sub-menu is searched before the entry after it. The result is
    // the menu directly holding the item, which may lie deep below `root`.
    for (const platform::MenuEntry& entry : platform::ReadMenu(root)) {
        const bool popup = (entry.flags & MF_POPUP) != 0;
        // The message has only a UINT for the id, so a sub-menu's handle is cut to that width
        // before it is compared.
        const UINT id = popup ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(entry.subMenu)) : entry.id;
        // Ids can recur in different menus, so the item data and the owner-draw flag must agree as
        // well.
        if (id == itemId && entry.data == data && (entry.flags & MF_OWNERDRAW) != 0) {
            return root;
        }
        if (popup) {
            if (const HMENU inner = HolderOf(entry.subMenu, itemId, data)) {
                return inner;
            }
        }
    }
    return nullptr;
}

} // namespace

CMenu::~CMenu() {
    if (m_owned && m_hMenu != nullptr) {
        // Detach takes this object out of the map before the handle dies, so no lookup can return
        // it afterwards.
        const HMENU hMenu = Detach();
        ::DestroyMenu(hMenu);
    }
}

BOOL CMenu::Attach(HMENU hMenu) {
    // Refusing null lets CreateMenu, CreatePopupMenu and LoadMenu report a failed platform call as
    // FALSE.
    if (m_hMenu != nullptr || hMenu == nullptr) {
        return FALSE;
    }
    m_hMenu = hMenu;
    std::lock_guard lock(Objects().mutex);
    // A handle has one entry: if two objects attach the same one, the later gets its messages.
    Objects().objects[hMenu] = this;
    return TRUE;
}

// Hands the menu to the caller, who must destroy it from now on; null when nothing was attached.
HMENU CMenu::Detach() {
    const HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    // Frees the sub-menu wrappers, so pointers obtained from GetSubMenu end here.
    m_subMenus.clear();
    if (hMenu != nullptr) {
        std::lock_guard lock(Objects().mutex);
        const auto found = Objects().objects.find(hMenu);
        // Another object may have attached the same handle since; its entry must stay.
        if (found != Objects().objects.end() && found->second == this) {
            Objects().objects.erase(found);
        }
    }
    return hMenu;
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
    std::lock_guard lock(Objects().mutex);
    const auto found = Objects().objects.find(hMenu);
    return found == Objects().objects.end() ? nullptr : found->second;
}

// The defaults leave the structure as it came; the Answer functions still return true after
// calling them.
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

bool CMenu::AnswerMenuMeasure(LPMEASUREITEMSTRUCT item) {
    if (item == nullptr || item->CtlType != ODT_MENU) {
        return false;
    }
    // The menus tracked now first, then every menu an object holds (a tracker run directly).
    std::vector<HMENU> roots(t_tracked.rbegin(), t_tracked.rend());
    {
        // The lock ends with this block, because FromHandlePermanent below takes the same mutex
        // and MeasureItem may run code that attaches or detaches menus.
        std::lock_guard lock(Objects().mutex);
        for (const auto& [handle, object] : Objects().objects) {
            roots.push_back(handle);
        }
    }
    for (const HMENU root : roots) {
        if (const HMENU holder = HolderOf(root, item->itemID, item->itemData)) {
            // The object must be attached to the holder itself. One attached only to a parent menu
            // does not count, and the search goes on with the next root.
            if (CMenu* menu = FromHandlePermanent(holder)) {
                menu->MeasureItem(item);
                return true;
            }
        }
    }
    return false;
}

bool CMenu::AnswerMenuDraw(LPDRAWITEMSTRUCT item) {
    if (item == nullptr || item->CtlType != ODT_MENU) {
        return false;
    }
    // For a menu item hwndItem carries the menu's handle, so drawing needs no search as measuring
    // does.
    CMenu* menu = FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem));
    if (menu == nullptr) {
        return false;
    }
    menu->DrawItem(item);
    return true;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    return Attach(::LoadMenu(nullptr, nIDResource));
}

BOOL CMenu::DestroyMenu() {
    m_subMenus.clear();
    // The object is empty afterwards even if the platform call fails. m_owned is not consulted, so
    // calling this on a sub-menu's wrapper destroys the sub-menu.
    const HMENU hMenu = Detach();
    return hMenu != nullptr && ::DestroyMenu(hMenu);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::GetMenuItemCount() const {
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    const HMENU sub = ::GetSubMenu(m_hMenu, nPos);
    if (sub == nullptr) {
        return nullptr;
    }
    // Reusing the wrapper gives repeated calls for the same sub-menu the same pointer.
    for (const auto& wrapper : m_subMenus) {
        if (wrapper->m_hMenu == sub) {
            return wrapper.get();
        }
    }
    auto wrapper = std::make_unique<CMenu>();
    // Set directly and not through Attach, which keeps the wrapper out of the map:
    // FromHandlePermanent does not find it.
    wrapper->m_hMenu = sub;
    wrapper->m_owned = false;
    m_subMenus.push_back(std::move(wrapper));
    return m_subMenus.back().get();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    // Pushed before the call because items are measured while it runs; a menu tracked from within
    // lands on top and is popped first.
    t_tracked.push_back(m_hMenu);
    const BOOL result =
        ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != nullptr ? pWnd->m_hWnd : nullptr, lpRect);
    t_tracked.pop_back();
    return result;
}

/*
 * Implements menus as plain data in one table for the whole process, with handles that are keys
 * into it. A popup item holds its sub-menu's handle in its id, so a menu tree is a chain of
 * lookups that searching, destroying and flattening follow recursively. The public functions take
 * the table's mutex before they look up an item, and the pointers found are good only while it is
 * held. TrackPopupMenu copies what it needs under the lock, lets a responder or the on-screen
 * tracker choose without it, then checks the choice and returns or posts it. LoadMenu builds menus
 * from registered templates through the same public calls.
 */
#include "platform/controls/MenuApi.h"

#include "platform/base/Gbk.h"
#include "platform/controls/MenuTracker.h"
#include "platform/user/Presenter.h"
#include "platform/user/User.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

// One entry of a menu. The flags decide how id and data are to be read.
struct MenuItem {
    UINT flags;
    UINT_PTR id; // the sub-menu's handle for a popup item
    std::string text;
    ULONG_PTR data = 0; // an owner-drawn item's value
};

struct MenuData {
    std::vector<MenuItem> items;
};

// Menus are the program's, shared by its threads.
struct MenuTable {
    std::recursive_mutex mutex;
    std::map<HMENU, std::unique_ptr<MenuData>> menus;
    // The next handle value. It only counts up, so the handle of a destroyed menu finds nothing
    // instead of a newer menu.
    UINT_PTR next = 0x100;
    std::map<UINT, std::vector<platform::MenuItemTemplate>> templates;
    // When set, it chooses in place of the on-screen menu.
    platform::MenuResponder responder;
};

MenuTable& Table() {
    static MenuTable table;
    return table;
}

// Takes no lock itself: the caller must hold the table's mutex, and keep it for as long as it uses
// the pointer. Null stands for an unknown or destroyed handle.
MenuData* Find(HMENU hMenu) {
    auto& menus = Table().menus;
    const auto found = menus.find(hMenu);
    return found == menus.end() ? nullptr : found->second.get();
}

HMENU NewMenu() {
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    const HMENU handle = reinterpret_cast<HMENU>(table.next++);
    table.menus[handle] = std::make_unique<MenuData>();
    return handle;
}

// The item a position or command id names; by command the search goes into sub-menus.
MenuItem* Locate(HMENU hMenu, UINT which, UINT flags, MenuData** owner = nullptr,
                 std::size_t* index = nullptr) {
    MenuData* menu = Find(hMenu);
    if (menu == nullptr) {
        return nullptr;
    }
    // A position counts in this menu alone, without going into sub-menus. MF_BYCOMMAND is 0, so
    // the absence of MF_BYPOSITION means a search by command.
    if ((flags & MF_BYPOSITION) != 0) {
        if (which >= menu->items.size()) {
            return nullptr;
        }
        if (owner != nullptr) {
            *owner = menu;
            *index = which;
        }
        return &menu->items[which];
    }
    // The search goes depth first and takes the first match, so a later item with the same id is
    // hidden. Popup items can't be found by command, because their id is a handle, and separators
    // are passed over. `owner` and `index` go together: whoever passes the first must pass the
    // second.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        if ((item.flags & MF_POPUP) != 0) {
            if (MenuItem* inner = Locate(reinterpret_cast<HMENU>(item.id), which, flags, owner, index)) {
                return inner;
            }
        } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == which) {
            if (owner != nullptr) {
                *owner = menu;
                *index = i;
            }
            return &item;
        }
    }
    return nullptr;
}

void DestroyTree(HMENU hMenu) {
    MenuTable& table = Table();
    const auto found = table.menus.find(hMenu);
    if (found == table.menus.end()) {
        return;
    }
    // The entry leaves the table before its sub-menus are visited. A menu met a second time in the
    // tree is then no longer found, which ends the recursion there, and no iterator is used after
    // the table has changed.
    std::unique_ptr<MenuData> data = std::move(found->second);
    table.menus.erase(found);
    for (const MenuItem& item : data->items) {
        if ((item.flags & MF_POPUP) != 0) {
            DestroyTree(reinterpret_cast<HMENU>(item.id));
        }
    }
}

// For an owner-drawn item the pointer is the owner's value, for a bitmap item a bitmap: only a
// string item's pointer is text.
MenuItem MakeItem(UINT flags, UINT_PTR id, LPCSTR text) {
    const bool isText = (flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP)) == 0 && text != nullptr;
    const ULONG_PTR data = (flags & MF_OWNERDRAW) != 0 ? reinterpret_cast<ULONG_PTR>(text) : 0;
    // MF_BYPOSITION tells how a place was looked up and isn't a property of the item, so it is
    // dropped here and doesn't show up in GetMenuState.
    return {flags & ~MF_BYPOSITION, id, isText ? text : "", data};
}

// Flattens the tree in display order, each popup directly followed by its contents one level
// deeper. A popup holding command 10, then command 20 beside it, gives ids 0, 10, 20 at depths 0,
// 1, 0. Needs the lock held.
void Collect(HMENU hMenu, int depth, std::vector<platform::MenuRequest::Item>& items) {
    MenuData* menu = Find(hMenu);
    if (menu == nullptr) {
        return;
    }
    for (const MenuItem& item : menu->items) {
        const bool popup = (item.flags & MF_POPUP) != 0;
        // A popup gets id 0, which stands for no choice, so its handle can't be taken for a
        // command.
        items.push_back({popup ? 0U : static_cast<UINT>(item.id), item.text, item.flags, depth});
        if (popup) {
            Collect(reinterpret_cast<HMENU>(item.id), depth + 1, items);
        }
    }
}

// Builds from the inside out: a sub-menu is complete before its handle is appended to the parent.
// A non-empty popup list is what makes an entry a sub-menu. The texts are copied into the items,
// so the template need not outlive the call.
HMENU Build(const std::vector<platform::MenuItemTemplate>& items, bool popup) {
    const HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
    for (const platform::MenuItemTemplate& item : items) {
        if (!item.popup.empty()) {
            AppendMenu(menu, item.flags | MF_POPUP, reinterpret_cast<UINT_PTR>(Build(item.popup, true)),
                       item.text.c_str());
        } else {
            AppendMenu(menu, item.flags, item.id, item.text.c_str());
        }
    }
    return menu;
}

} // namespace

HMENU CreateMenu() {
    return NewMenu();
}

// The table doesn't record whether a menu is a bar or a popup, so both kinds are created alike.
HMENU CreatePopupMenu() {
    return NewMenu();
}

BOOL DestroyMenu(HMENU hMenu) {
    std::lock_guard lock(Table().mutex);
    if (Find(hMenu) == nullptr) {
        return FALSE;
    }
    // Takes the sub-menus along, so their handles become invalid too.
    DestroyTree(hMenu);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu) {
    std::lock_guard lock(Table().mutex);
    return Find(hMenu) != nullptr;
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    std::lock_guard lock(Table().mutex);
    MenuData* menu = Find(hMenu);
    if (menu == nullptr) {
        return FALSE;
    }
    // For a popup the id is the sub-menu's handle, which from then on belongs to this menu's tree
    // and is destroyed with it.
    menu->items.push_back(MakeItem(uFlags, uIDNewItem, lpNewItem));
    return TRUE;
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    std::lock_guard lock(Table().mutex);
    MenuData* owner = Find(hMenu);
    if (owner == nullptr) {
        return FALSE;
    }
    std::size_t index = owner->items.size();
    if ((uFlags & MF_BYPOSITION) != 0) {
        // A position past the end appends, so -1 passed as UINT works as the end.
        index = std::min<std::size_t>(uPosition, owner->items.size());
    } else if (Locate(hMenu, uPosition, MF_BYCOMMAND, &owner, &index) == nullptr) {
        owner = Find(hMenu);
        index = owner->items.size();
    }
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index),
                        MakeItem(uFlags, uIDNewItem, lpNewItem));
    return TRUE;
}

// uFlags serves twice, for finding the item and as the new item's flags. The item is replaced as a
// whole, so a check mark or a grayed state has to be passed again to survive.
BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    std::lock_guard lock(Table().mutex);
    MenuItem* item = Locate(hMenu, uPosition, uFlags);
    if (item == nullptr) {
        return FALSE;
    }
    *item = MakeItem(uFlags, uIDNewItem, lpNewItem);
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU hMenu, UINT which, BOOL fByPosition, LPCMENUITEMINFO info) {
    if (info == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(Table().mutex);
    MenuItem* item = Locate(hMenu, which, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (item == nullptr) {
        return FALSE;
    }
    // These two sets split the flags so that a type change keeps the state and a state change
    // keeps the type. MF_POPUP is in neither, so an item can't gain or lose its sub-menu here.
    constexpr UINT kTypes = MF_OWNERDRAW | MF_SEPARATOR | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK;
    constexpr UINT kStates = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
    if ((info->fMask & MIIM_FTYPE) != 0) {
        item->flags = (item->flags & ~kTypes) | (info->fType & kTypes);
    }
    if ((info->fMask & MIIM_STATE) != 0) {
        item->flags = (item->flags & ~kStates) | (info->fState & kStates);
    }
    // A popup's id is its sub-menu's handle; overwriting it with a command id would cut off the
    // sub-menu.
    if ((info->fMask & MIIM_ID) != 0 && (item->flags & MF_POPUP) == 0) {
        item->id = info->wID;
    }
    if ((info->fMask & MIIM_DATA) != 0) {
        item->data = info->dwItemData;
    }
    if ((info->fMask & MIIM_STRING) != 0) {
        item->text = info->dwTypeData != nullptr ? info->dwTypeData : "";
    }
    return TRUE;
}

namespace {

BOOL Remove(HMENU hMenu, UINT uPosition, UINT uFlags, bool destroySubMenu) {
    std::lock_guard lock(Table().mutex);
    MenuData* owner = nullptr;
    std::size_t index = 0;
    if (Locate(hMenu, uPosition, uFlags, &owner, &index) == nullptr) {
        return FALSE;
    }
    // Copied because the flags and the handle are still needed after the erase.
    const MenuItem item = owner->items[index];
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (destroySubMenu && (item.flags & MF_POPUP) != 0) {
        DestroyTree(reinterpret_cast<HMENU>(item.id));
    }
    return TRUE;
}

} // namespace

// Leaves a removed sub-menu alive, so its handle can be attached elsewhere or must be destroyed by
// the caller. DeleteMenu destroys it with the item.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    return Remove(hMenu, uPosition, uFlags, false);
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    return Remove(hMenu, uPosition, uFlags, true);
}

// uCheck carries both the way to find the item and the new state. Returns the earlier MF_CHECKED
// bit, thus 0 for an unchecked item, or -1 when there is no such item.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    std::lock_guard lock(Table().mutex);
    MenuItem* item = Locate(hMenu, uIDCheckItem, uCheck);
    if (item == nullptr) {
        return static_cast<DWORD>(-1);
    }
    const DWORD previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    std::lock_guard lock(Table().mutex);
    MenuItem* item = Locate(hMenu, uIDEnableItem, uEnable);
    if (item == nullptr) {
        return -1;
    }
    // Reports both bits as they were, so 0 means the item was enabled. The -1 for a missing item
    // is also nonzero and has to be compared for by value.
    const BOOL previous = static_cast<BOOL>(item->flags & (MF_GRAYED | MF_DISABLED));
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

int GetMenuItemCount(HMENU hMenu) {
    std::lock_guard lock(Table().mutex);
    MenuData* menu = Find(hMenu);
    return menu == nullptr ? -1 : static_cast<int>(menu->items.size());
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    std::lock_guard lock(Table().mutex);
    // A negative position is refused before the cast, which would make it a huge unsigned one.
    MenuItem* item = nPos < 0 ? nullptr : Locate(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    if (item == nullptr || (item->flags & MF_POPUP) != 0) {
        return static_cast<UINT>(-1);
    }
    // A separator answers 0, whereas a popup or a missing item answers -1 above.
    return (item->flags & MF_SEPARATOR) != 0 ? 0 : static_cast<UINT>(item->id);
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    std::lock_guard lock(Table().mutex);
    MenuItem* item = nPos < 0 ? nullptr : Locate(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return item != nullptr && (item->flags & MF_POPUP) != 0 ? reinterpret_cast<HMENU>(item->id) : nullptr;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    std::lock_guard lock(Table().mutex);
    MenuItem* item = Locate(hMenu, uId, uFlags);
    // The value for a missing item has all bits set, so compare with -1 before testing single
    // flags.
    return item == nullptr ? static_cast<UINT>(-1) : item->flags;
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
    std::lock_guard lock(Table().mutex);
    MenuItem* item = Locate(hMenu, uIDItem, flags);
    if (item == nullptr) {
        return 0;
    }
    // Without a buffer the answer is the text's length in bytes, not counting the terminator, so a
    // caller can size one.
    if (lpString == nullptr || cchMax <= 0) {
        return static_cast<int>(item->text.size());
    }
    return static_cast<int>(platform::CopyGbk(lpString, static_cast<std::size_t>(cchMax), item->text));
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
    platform::MenuRequest request;
    platform::MenuResponder responder;
    {
        // The lock covers only this copying. Choosing may take as long as the user does, and
        // holding the mutex meanwhile would block the menu calls of other threads.
        MenuTable& table = Table();
        std::lock_guard lock(table.mutex);
        if (Find(hMenu) == nullptr) {
            return FALSE;
        }
        request.owner = hWnd;
        request.flags = uFlags;
        request.at = {x, y};
        Collect(hMenu, 0, request.items);
        responder = table.responder;
    }
    UINT chosen = 0;
    // A responder goes before the on-screen menu. With neither a responder nor a usable presenter,
    // nothing is chosen.
    if (responder) {
        chosen = responder(request);
    } else if (!platform::user::IsScreenUnseen() && platform::user::CurrentPresenter() != nullptr) {
        chosen = platform::MenuTracker(uFlags, hWnd).Track(hMenu, POINT{x, y});
    }
    // Only an enabled command item can be chosen.
    const auto valid = std::find_if(request.items.begin(), request.items.end(), [chosen](const auto& item) {
        return chosen != 0 && item.id == chosen &&
               (item.flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
    });
    if (valid == request.items.end()) {
        chosen = 0;
    }
    // The caller gets the command id itself and no message is posted; 0 means nothing was chosen.
    if ((uFlags & TPM_RETURNCMD) != 0) {
        return static_cast<BOOL>(chosen);
    }
    // The command is posted, not sent, so the window handles it after this call, once it gets back
    // to its message loop.
    if (chosen != 0 && hWnd != nullptr && (uFlags & TPM_NONOTIFY) == 0) {
        ::PostMessage(hWnd, WM_COMMAND, chosen, 0);
    }
    return chosen != 0 ? TRUE : FALSE;
}

HMENU LoadMenu(HINSTANCE, UINT nIDResource) {
    std::vector<platform::MenuItemTemplate> items;
    {
        MenuTable& table = Table();
        std::lock_guard lock(table.mutex);
        const auto found = table.templates.find(nIDResource);
        if (found == table.templates.end()) {
            return nullptr;
        }
        // Copied so that the menu is built after the lock is released, even if the template is
        // replaced meanwhile. Each call makes a new menu, which the caller has to destroy.
        items = found->second;
    }
    return Build(items, false);
}

namespace platform {

void RegisterMenuTemplate(UINT id, std::vector<MenuItemTemplate> items) {
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Replaces an earlier template with the same id; menus already built from it stay as they are.
    table.templates[id] = std::move(items);
}

// Copies one level only: a popup entry carries its sub-menu's handle, to be read with another
// call. An unknown handle gives the same empty list as an empty menu.
std::vector<MenuEntry> ReadMenu(HMENU hMenu) {
    std::lock_guard lock(Table().mutex);
    std::vector<MenuEntry> entries;
    if (MenuData* menu = Find(hMenu)) {
        for (const MenuItem& item : menu->items) {
            const bool popup = (item.flags & MF_POPUP) != 0;
            entries.push_back(MenuEntry{item.flags, popup ? 0U : static_cast<UINT>(item.id),
                                        popup ? reinterpret_cast<HMENU>(item.id) : nullptr, item.text,
                                        item.data});
        }
    }
    return entries;
}

MenuResponder SetMenuResponder(MenuResponder responder) {
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    // The swap hands back the earlier responder, so a caller can put it back later. A menu already
    // being tracked goes on with its own copy.
    std::swap(table.responder, responder);
    return responder;
}

} // namespace platform

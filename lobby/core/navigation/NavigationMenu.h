#pragma once
// The navigation bar's configurable menu of "NavigationV2.ini": [Menu] MenuName<i> entries, each a
// page (MenuUrl<i>) or a sub-menu (the section MenuMenu<i> names, "Menu_Gold" read as
// "Menu_Gold_New") whose entries open a page, the transfer window or the safe box. Read from the file
// at each use, so an edit shows on the next menu.

#include "platform/base/Types.h"

#include <string>
#include <vector>

struct tagNavigationMenuItem {
    bool bSeparator = false;
    UINT nCommand = 0; // 0 for a separator and a sub-menu's title
    std::string strText;
    std::vector<tagNavigationMenuItem> subItems; // non-empty or titled: a sub-menu
    bool bPopup = false;
};

// What a menu command asks for.
struct tagNavigationMenuAction {
    enum Kind { None, NotAnEntry, PlaceWeb, NewWindow, Transfer, SafeBox } kind = None;
    std::string strUrl;
};

class CNavigationMenu {
public:
    explicit CNavigationMenu(std::string iniPath) : m_strIniPath(std::move(iniPath)) {}

    // The entries in order; `entryCount` gets the number of [Menu] entries read (separators and
    // entries without action included), which the ids of later commands are checked against.
    std::vector<tagNavigationMenuItem> Build(int& entryCount) const;
    // A top-level entry i has id i + 1, sub-entry j of entry i has ((j + 1) << 8) | (i + 1).
    tagNavigationMenuAction Decode(UINT command, int entryCount) const;

    static UINT EntryCommand(int item, int sub) {
        return ((static_cast<UINT>(sub + 1) & 0xFF) << 8) | ((static_cast<UINT>(item) + 1) & 0xFF);
    }

private:
    std::string Read(LPCSTR section, LPCSTR key, DWORD size) const;
    std::string SubMenuSection(int item) const;

    std::string m_strIniPath;
};

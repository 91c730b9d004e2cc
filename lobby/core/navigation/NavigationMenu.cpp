/*
 * Turns the numbered entries of an INI file into a menu tree and later turns a chosen command id
 * back into an action. Build packs the entry indexes into the ids, and Decode unpacks them and
 * reads the same keys again, so no menu state is kept between the two. The caller has to keep the
 * entry count from Build and hand it to Decode.
 */
#include "lobby/core/navigation/NavigationMenu.h"

#include "platform/base/Format.h"
#include "platform/sys/Profile.h"

namespace {

constexpr DWORD kTextSize = 260;
constexpr DWORD kOpenTypeSize = 32;
// Ids carry both indexes in a byte each.
constexpr int kMaxEntries = 255;

} // namespace

std::string CNavigationMenu::Read(LPCSTR section, LPCSTR key, DWORD size) const {
    std::string value(size, '\0');
    // The returned length leaves out the terminator, so the resize trims the buffer to the text; a
    // missing key gives an empty string.
    const DWORD length = GetPrivateProfileString(section, key, "", value.data(), size, m_strIniPath.c_str());
    value.resize(length);
    return value;
}

std::string CNavigationMenu::SubMenuSection(int item) const {
    std::string section = Read("Menu", platform::FormatString("MenuMenu%d", item).c_str(), kTextSize);
    if (section == "Menu_Gold") {
        section = "Menu_Gold_New";
    }
    return section;
}

std::vector<tagNavigationMenuItem> CNavigationMenu::Build(int& entryCount) const {
    std::vector<tagNavigationMenuItem> items;
    entryCount = 0;
    // The first empty name ends the list, so a gap in the numbering hides everything after it.
    for (int i = 0; i < kMaxEntries; ++i) {
        const std::string name = Read("Menu", platform::FormatString("MenuName%d", i).c_str(), kTextSize);
        if (name.empty()) {
            break;
        }
        // Counted before the entry is judged, so the count is one past the highest index used and
        // Decode can test against it.
        ++entryCount;
        tagNavigationMenuItem item;
        item.strText = name;
        if (name == "#") {
            item.bSeparator = true;
        } else if (!Read("Menu", platform::FormatString("MenuUrl%d", i).c_str(), kTextSize).empty()) {
            // A page address wins over a sub-menu. Sub-index -1 leaves the high byte 0, which
            // Decode takes as a top-level entry.
            item.nCommand = EntryCommand(i, -1);
        } else if (const std::string section = SubMenuSection(i); !section.empty()) {
            item.bPopup = true;
            for (int j = 0; j < kMaxEntries; ++j) {
                const std::string subName =
                    Read(section.c_str(), platform::FormatString("MenuName%d", j).c_str(), kTextSize);
                if (subName.empty()) {
                    break;
                }
                tagNavigationMenuItem sub;
                sub.strText = subName;
                sub.bSeparator = subName == "#";
                sub.nCommand = sub.bSeparator ? 0 : EntryCommand(i, j);
                item.subItems.push_back(std::move(sub));
            }
        } else {
            continue; // neither a page nor a sub-menu: not shown, but its index is taken
        }
        items.push_back(std::move(item));
    }
    return items;
}

tagNavigationMenuAction CNavigationMenu::Decode(UINT command, int entryCount) const {
    tagNavigationMenuAction action;
    // Undoes EntryCommand: 259 is 0x0103, so item is 2 and sub is 1, which means the first
    // sub-entry of entry 2. A low byte of 0 gives -1 and is refused below.
    const int item = static_cast<int>(command & 0xFF) - 1;
    const int sub = static_cast<int>((command >> 8) & 0xFF);
    if (item < 0 || item >= entryCount) {
        action.kind = tagNavigationMenuAction::NotAnEntry;
        return action;
    }
    if (sub == 0) {
        action.strUrl = Read("Menu", platform::FormatString("MenuUrl%d", item).c_str(), kTextSize);
        action.kind =
            action.strUrl.empty() ? tagNavigationMenuAction::None : tagNavigationMenuAction::PlaceWeb;
        return action;
    }
    const std::string section = SubMenuSection(item);
    if (section.empty()) {
        // The kind is still None here: the id belongs to the menu but leads nowhere, unlike
        // NotAnEntry.
        return action;
    }
    action.strUrl = Read(section.c_str(), platform::FormatString("MenuUrl%d", sub - 1).c_str(), kTextSize);
    if (action.strUrl.empty()) {
        return action;
    }
    // These two words stand in place of an address and are recognised in sub-menus only; a
    // top-level address is handed on as a page whatever it says.
    if (action.strUrl == "Transfer") {
        action.kind = tagNavigationMenuAction::Transfer;
    } else if (action.strUrl == "SafeGuard") {
        action.kind = tagNavigationMenuAction::SafeBox;
    } else if (Read(section.c_str(), platform::FormatString("MenuOpenType%d", sub - 1).c_str(),
                    kOpenTypeSize) == "NewWindow") {
        action.kind = tagNavigationMenuAction::NewWindow;
    } else {
        action.kind = tagNavigationMenuAction::PlaceWeb;
    }
    if (action.kind == tagNavigationMenuAction::Transfer || action.kind == tagNavigationMenuAction::SafeBox) {
        action.strUrl.clear();
    }
    return action;
}

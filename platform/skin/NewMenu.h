#pragma once
// The published kit's owner-drawn menu: every item it is given (texts, separators, sub-menus) is
// an MF_OWNERDRAW item that the kit measures and draws itself in the skin's font, with a shaded
// column on the left, a framed light on the item under the pointer, greyed and checked items and
// the arrow of a sub-menu. The item keeps its text as its string too, so its '&' letter, the menu
// responder and GetMenuString see it. The owner window needs nothing: the framework gives its
// WM_MEASUREITEM and WM_DRAWITEM of ODT_MENU to the menu object.

#include "platform/mfc/Menu.h"

#include <memory>
#include <string>
#include <vector>

class CNewMenu : public CMenu {
public:
    CNewMenu();
    ~CNewMenu() override;

    // As CMenu's, the item owner-drawn. MF_POPUP takes the handle of a sub-menu that a CNewMenu
    // holds for as long as this menu is used (AppendODPopupMenu makes one).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    // A sub-menu titled `text`, appended and owned by this menu; null when it cannot be made.
    CNewMenu* AppendODPopupMenu(LPCSTR text);

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The look's sizes, in pixels.
    static constexpr int kItemHeight = 22;
    static constexpr int kSeparatorHeight = 7;
    static constexpr int kGutterWidth = 24;
    static constexpr int kArrowWidth = 18;

private:
    struct Item {
        std::string text; // GBK; the label, then an optional tab and the accelerator's text
        bool separator = false;
        bool popup = false;
    };

    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<std::unique_ptr<CNewMenu>> m_subMenus;
};

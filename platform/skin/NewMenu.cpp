/*
 * Builds a menu whose items carry the address of an Item record as their item data, then sizes and
 * paints them from that record. AppendMenu makes the record and gives its address to the menu;
 * MeasureItem and DrawItem get it back and check it against m_items before reading it. Records
 * must therefore stay in place as long as the menu can ask for them. Sizing and painting rely on
 * the same font and spacing constants, so a change to one side needs the other.
 */
#include "platform/skin/NewMenu.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr COLORREF kFace = RGB(252, 252, 252);
constexpr COLORREF kGutter = RGB(226, 239, 248);
constexpr COLORREF kLightFill = RGB(199, 228, 250);
constexpr COLORREF kLightFrame = RGB(51, 153, 221);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(150, 150, 150);
constexpr COLORREF kLine = RGB(200, 210, 220);
constexpr int kTextGap = 6;         // after the column, before the text
constexpr int kAcceleratorGap = 24; // between the label and the accelerator

// Cuts at the first tab: "Open", a tab and "Ctrl+O" give those two texts. Without a tab the second
// part is empty.
std::pair<std::string, std::string> SplitAtTab(const std::string& text) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) {
        return {text, {}};
    }
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// Runs the skin loader before reading m_HFont and falls back to the stock font when that is null.
// Callers only select the font and must not delete it.
HFONT MenuFont() {
    CSkinResource::LoadSkinResource();
    return CSkinResource::m_HFont != nullptr ? CSkinResource::m_HFont
                                             : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // The pen has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The tick of a checked item, centred in the column.
void DrawTick(HDC dc, const RECT& column, COLORREF colour) {
    const int cx = (column.left + column.right) / 2;
    const int cy = (column.top + column.bottom) / 2;
    // Around a centre of (12, 11) the first pass runs from (8, 10) down to (11, 13) and up to (16,
    // 8); the second repeats it one pixel lower to thicken the stroke.
    for (int row = 0; row < 2; ++row) {
        Line(dc, cx - 4, cy - 1 + row, cx - 1, cy + 2 + row, colour);
        Line(dc, cx - 1, cy + 2 + row, cx + 4, cy - 3 + row, colour);
    }
}

// A sub-menu's arrow, pointing right, centred in the arrow's space at the item's right end.
void DrawArrow(HDC dc, const RECT& item, COLORREF colour) {
    const int x = item.right - CNewMenu::kArrowWidth / 2 - 2;
    const int cy = (item.top + item.bottom) / 2;
    // LineTo leaves out its end point, so the four columns are 7, 5, 3 and 1 pixels high, each
    // centred on cy.
    for (int i = 0; i < 4; ++i) {
        Line(dc, x + i, cy - 3 + i, x + i, cy + 4 - i, colour);
    }
}

} // namespace

CNewMenu::CNewMenu() = default;

CNewMenu::~CNewMenu() {
    // The sub-menus' objects go after this menu's handle, which takes their handles with it.
    DestroyMenu();
}

BOOL CNewMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    auto item = std::make_unique<Item>();
    item->separator = (nFlags & MF_SEPARATOR) != 0;
    item->popup = (nFlags & MF_POPUP) != 0;
    // With MF_OWNERDRAW or MF_BITMAP the argument is not a string pointer, so it must not be read
    // as text.
    if (!item->separator && lpszNewItem != nullptr && (nFlags & (MF_OWNERDRAW | MF_BITMAP)) == 0) {
        item->text = lpszNewItem;
    }
    const UINT flags = (nFlags & ~MF_BITMAP) | MF_OWNERDRAW;
    if (!CMenu::AppendMenu(flags, nIDNewItem, reinterpret_cast<LPCSTR>(item.get()))) {
        return FALSE;
    }
    // The string argument of an owner-drawn item is taken as item data, so the text is set in a
    // second step, on the item just appended at the last position.
    if (!item->text.empty()) {
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = item->text.data();
        ::SetMenuItemInfo(m_hMenu, GetMenuItemCount() - 1, TRUE, &info);
    }
    // Moving the unique_ptr, or growing the vector later, does not move the record, so the address
    // the menu holds stays valid.
    m_items.push_back(std::move(item));
    return TRUE;
}

CNewMenu* CNewMenu::AppendODPopupMenu(LPCSTR text) {
    auto sub = std::make_unique<CNewMenu>();
    // The popup handle must exist before it can be appended; if either step fails, the new object
    // is destroyed on return.
    if (!sub->CreatePopupMenu() || !AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub->m_hMenu), text)) {
        return nullptr;
    }
    m_subMenus.push_back(std::move(sub));
    return m_subMenus.back().get();
}

void CNewMenu::MeasureItem(LPMEASUREITEMSTRUCT measure) {
    const auto* item = reinterpret_cast<const Item*>(measure->itemData);
    // Only addresses are compared here, so item data that is not one of this menu's records is
    // never dereferenced.
    const bool ours =
        std::any_of(m_items.begin(), m_items.end(), [item](const auto& i) { return i.get() == item; });
    if (!ours) {
        return;
    }
    if (item->separator) {
        measure->itemHeight = kSeparatorHeight;
        measure->itemWidth = kGutterWidth;
        return;
    }
    const HDC dc = GetDC(nullptr);
    // Measures in the font that DrawItem selects; another font would make the widths disagree.
    const HGDIOBJ old = SelectObject(dc, MenuFont());
    const auto [label, accelerator] = SplitAtTab(item->text);
    SIZE labelSize{};
    GetTextExtentPoint32(dc, label.c_str(), static_cast<int>(label.size()), &labelSize);
    // A label 60 wide needs 24 + 6 + 60 + 18 = 108; an accelerator 40 wide adds 24 + 40, giving
    // 172. The arrow's space is counted for items without a sub-menu too.
    LONG width = kGutterWidth + kTextGap + labelSize.cx + kArrowWidth;
    if (!accelerator.empty()) {
        SIZE extent{};
        GetTextExtentPoint32(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &extent);
        width += kAcceleratorGap + extent.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    measure->itemWidth = static_cast<UINT>(width);
    // Text higher than 14 pixels makes the item grow: 18 gives 26, while 12 stays at 22.
    measure->itemHeight = static_cast<UINT>(std::max<LONG>(kItemHeight, labelSize.cy + 8));
}

// Paints from back to front: column and face, the light, then tick, text and arrow. Each fill
// covers what was there, so the order matters.
void CNewMenu::DrawItem(LPDRAWITEMSTRUCT draw) {
    const auto* item = reinterpret_cast<const Item*>(draw->itemData);
    const bool ours =
        std::any_of(m_items.begin(), m_items.end(), [item](const auto& i) { return i.get() == item; });
    if (!ours) {
        return;
    }
    const HDC dc = draw->hDC;
    const RECT& rect = draw->rcItem;
    const RECT column{rect.left, rect.top, rect.left + kGutterWidth, rect.bottom};
    const RECT face{column.right, rect.top, rect.right, rect.bottom};
    Fill(dc, column, kGutter);
    Fill(dc, face, kFace);
    if (item->separator) {
        const int y = (rect.top + rect.bottom) / 2;
        Line(dc, face.left + kTextGap, y, face.right - 2, y, kLine);
        return;
    }
    // A disabled item counts as grey and gets no light even when it is selected.
    const bool grey = (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    if ((draw->itemState & ODS_SELECTED) != 0 && !grey) {
        RECT light{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        Fill(dc, light, kLightFill);
        const HBRUSH frame = CreateSolidBrush(kLightFrame);
        FrameRect(dc, &light, frame);
        DeleteObject(frame);
    }
    const COLORREF ink = grey ? kGreyText : kText;
    if ((draw->itemState & ODS_CHECKED) != 0) {
        DrawTick(dc, column, ink);
    }
    const HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    SetTextColor(dc, ink);
    SetBkMode(dc, TRANSPARENT);
    const auto [label, accelerator] = SplitAtTab(item->text);
    // Label and accelerator share this rectangle, one aligned left and the other right; the gap
    // added in MeasureItem keeps them apart.
    RECT text{face.left + kTextGap, rect.top, rect.right - kArrowWidth, rect.bottom};
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!accelerator.empty()) {
        DrawText(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &text,
                 DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    SelectObject(dc, oldFont);
    if (item->popup) {
        DrawArrow(dc, rect, ink);
    }
}

/*
 * Fills a combo box from a fixed table of named colours and draws its entries. The table and the
 * list are tied by position: InitializeDefaultColors adds the names in table order and stores each
 * colour as item data, SelectColour and GetSelectedColour work on that item data, and DrawEntry
 * takes the swatch from the item data but the name from the table by item index. The list must
 * therefore stay unsorted and hold just these entries, and it must be filled before a colour can
 * be selected.
 */
#include "frame/widgets/ColorPickerCB.h"

#include "platform/controls/ComboBoxTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cstring>

// The table's size is fixed by kColourCount, so the two change together: too many rows do not
// compile, while too few leave entries with a null name, which DrawEntry would pass to strlen.
const std::array<CColorPickerCB::NamedColour, CColorPickerCB::kColourCount>& CColorPickerCB::Colours() {
    // Built once on the first call and kept for the life of the program, so references to it and
    // the name pointers stay valid. Two names may share a value: Aqua at index 2 and Cyan at index
    // 20 are both RGB(0, 255, 255).
    static const std::array<NamedColour, kColourCount> colours = {{
        {"AliceBlue", RGB(240, 248, 255)},
        {"AntiqueWhite", RGB(250, 235, 215)},
        {"Aqua", RGB(0, 255, 255)},
        {"Aquamarine", RGB(127, 255, 212)},
        {"Azure", RGB(240, 255, 255)},
        {"Beige", RGB(245, 245, 220)},
        {"Bisque", RGB(255, 228, 196)},
        {"Black", RGB(0, 0, 0)},
        {"BlanchedAlmond", RGB(255, 235, 205)},
        {"Blue", RGB(0, 0, 255)},
        {"BlueViolet", RGB(138, 43, 226)},
        {"Brown", RGB(165, 42, 42)},
        {"BurlyWood", RGB(222, 184, 135)},
        {"CadetBlue", RGB(95, 158, 160)},
        {"Chartreuse", RGB(127, 255, 0)},
        {"Chocolate", RGB(210, 105, 30)},
        {"Coral", RGB(255, 127, 80)},
        {"CornflowerBlue", RGB(100, 149, 237)},
        {"Cornsilk", RGB(255, 248, 220)},
        {"Crimson", RGB(220, 20, 60)},
        {"Cyan", RGB(0, 255, 255)},
        {"DarkBlue", RGB(0, 0, 139)},
        {"DarkCyan", RGB(0, 139, 139)},
        {"DarkGoldenRod", RGB(184, 134, 11)},
        {"DarkGray", RGB(169, 169, 169)},
        {"DarkGreen", RGB(0, 100, 0)},
        {"DarkKhaki", RGB(189, 183, 107)},
        {"DarkMagenta", RGB(139, 0, 139)},
        {"DarkOliveGreen", RGB(85, 107, 47)},
        {"DarkOrange", RGB(255, 140, 0)},
        {"DarkOrchid", RGB(153, 50, 204)},
        {"DarkRed", RGB(139, 0, 0)},
        {"DarkSalmon", RGB(233, 150, 122)},
        {"DarkSeaGreen", RGB(143, 188, 143)},
        {"DarkSlateBlue", RGB(72, 61, 139)},
        {"DarkSlateGray", RGB(47, 79, 79)},
        {"DarkTurquoise", RGB(0, 206, 209)},
        {"DarkViolet", RGB(148, 0, 211)},
        {"DeepPink", RGB(255, 20, 147)},
        {"DeepSkyBlue", RGB(0, 191, 255)},
        {"DimGray", RGB(105, 105, 105)},
        {"DodgerBlue", RGB(30, 144, 255)},
        {"FireBrick", RGB(178, 34, 34)},
        {"FloralWhite", RGB(255, 250, 240)},
        {"ForestGreen", RGB(34, 139, 34)},
        {"Fuchsia", RGB(255, 0, 255)},
        {"Gainsboro", RGB(220, 220, 220)},
        {"GhostWhite", RGB(248, 248, 255)},
        {"Gold", RGB(255, 215, 0)},
        {"GoldenRod", RGB(218, 165, 32)},
        {"Gray", RGB(128, 128, 128)},
        {"Green", RGB(0, 128, 0)},
        {"GreenYellow", RGB(173, 255, 47)},
        {"HoneyDew", RGB(240, 255, 240)},
        {"HotPink", RGB(255, 105, 180)},
        {"IndianRed", RGB(205, 92, 92)},
        {"Indigo", RGB(75, 0, 130)},
        {"Ivory", RGB(255, 255, 240)},
        {"Khaki", RGB(240, 230, 140)},
        {"Lavender", RGB(230, 230, 250)},
        {"LavenderBlush", RGB(255, 240, 245)},
        {"LawnGreen", RGB(124, 252, 0)},
        {"LemonChiffon", RGB(255, 250, 205)},
        {"LightBlue", RGB(173, 216, 230)},
        {"LightCoral", RGB(240, 128, 128)},
        {"LightCyan", RGB(224, 255, 255)},
        {"LightGoldenRodYellow", RGB(250, 250, 210)},
        {"LightGray", RGB(211, 211, 211)},
        {"LightGreen", RGB(144, 238, 144)},
        {"LightPink", RGB(255, 182, 193)},
        {"LightSalmon", RGB(255, 160, 122)},
        {"LightSeaGreen", RGB(32, 178, 170)},
        {"LightSkyBlue", RGB(135, 206, 250)},
        {"LightSlateGray", RGB(119, 136, 153)},
        {"LightSteelBlue", RGB(176, 196, 222)},
        {"LightYellow", RGB(255, 255, 224)},
        {"Lime", RGB(0, 255, 0)},
        {"LimeGreen", RGB(50, 205, 50)},
        {"Linen", RGB(250, 240, 230)},
        {"Magenta", RGB(255, 0, 255)},
        {"Maroon", RGB(128, 0, 0)},
        {"MediumAquaMarine", RGB(102, 205, 170)},
        {"MediumBlue", RGB(0, 0, 205)},
        {"MediumOrchid", RGB(186, 85, 211)},
        {"MediumPurple", RGB(147, 112, 219)},
        {"MediumSeaGreen", RGB(60, 179, 113)},
        {"MediumSlateBlue", RGB(123, 104, 238)},
        {"MediumSpringGreen", RGB(0, 250, 154)},
        {"MediumTurquoise", RGB(72, 209, 204)},
        {"MediumVioletRed", RGB(199, 21, 133)},
        {"MidnightBlue", RGB(25, 25, 112)},
        {"MintCream", RGB(245, 255, 250)},
        {"MistyRose", RGB(255, 228, 225)},
        {"Moccasin", RGB(255, 228, 181)},
        {"NavajoWhite", RGB(255, 222, 173)},
        {"Navy", RGB(0, 0, 128)},
        {"OldLace", RGB(253, 245, 230)},
        {"Olive", RGB(128, 128, 0)},
        {"OliveDrab", RGB(107, 142, 35)},
        {"Orange", RGB(255, 165, 0)},
        {"OrangeRed", RGB(255, 69, 0)},
        {"Orchid", RGB(218, 112, 214)},
        {"PaleGoldenRod", RGB(238, 232, 170)},
        {"PaleGreen", RGB(152, 251, 152)},
        {"PaleTurquoise", RGB(175, 238, 238)},
        {"PaleVioletRed", RGB(219, 112, 147)},
        {"PapayaWhip", RGB(255, 239, 213)},
        {"PeachPuff", RGB(255, 218, 185)},
        {"Peru", RGB(205, 133, 63)},
        {"Pink", RGB(255, 192, 203)},
        {"Plum", RGB(221, 160, 221)},
        {"PowderBlue", RGB(176, 224, 230)},
        {"Purple", RGB(128, 0, 128)},
        {"Red", RGB(255, 0, 0)},
        {"RosyBrown", RGB(188, 143, 143)},
        {"RoyalBlue", RGB(65, 105, 225)},
        {"SaddleBrown", RGB(139, 69, 19)},
        {"Salmon", RGB(250, 128, 114)},
        {"SandyBrown", RGB(244, 164, 96)},
        {"SeaGreen", RGB(46, 139, 87)},
        {"SeaShell", RGB(255, 245, 238)},
        {"Sienna", RGB(160, 82, 45)},
        {"Silver", RGB(192, 192, 192)},
        {"SkyBlue", RGB(135, 206, 235)},
        {"SlateBlue", RGB(106, 90, 205)},
        {"SlateGray", RGB(112, 128, 144)},
        {"Snow", RGB(255, 250, 250)},
        {"SpringGreen", RGB(0, 255, 127)},
        {"SteelBlue", RGB(70, 130, 180)},
        {"Tan", RGB(210, 180, 140)},
        {"Teal", RGB(0, 128, 128)},
        {"Thistle", RGB(216, 191, 216)},
        {"Tomato", RGB(255, 99, 71)},
        {"Turquoise", RGB(64, 224, 208)},
        {"Violet", RGB(238, 130, 238)},
        {"Wheat", RGB(245, 222, 179)},
        {"White", RGB(255, 255, 255)},
        {"WhiteSmoke", RGB(245, 245, 245)},
        {"Yellow", RGB(255, 255, 0)},
        {"YellowGreen", RGB(154, 205, 50)},
    }};
    return colours;
}

// May be called again, since the list is emptied first; that also drops the current selection.
void CColorPickerCB::InitializeDefaultColors() {
    SendMessage(CB_RESETCONTENT);
    for (const NamedColour& entry : Colours()) {
        // The message returns the index at which the entry was placed, and the colour is attached
        // to that index.
        const LRESULT item = SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name));
        // This must follow the add: in an owner-drawn combo box without CBS_HASSTRINGS the added
        // pointer itself becomes the item data, and the colour replaces it here.
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(entry.colour));
    }
}

// Looks for an exact match, not the nearest colour. For RGB(0, 255, 255) the scan stops at index
// 2, so Aqua is selected and Cyan is not reached.
int CColorPickerCB::SelectColour(COLORREF colour) {
    // An unfilled list counts 0, so the loop is skipped and the result is -1.
    const int count = static_cast<int>(SendMessage(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        // The search reads the entries' item data, not the table, so it finds what the list really
        // holds. The cast cuts the message result to the 32 bits of a COLORREF before comparing.
        if (static_cast<COLORREF>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i))) == colour) {
            // Setting the selection by message sends the parent no CBN_SELCHANGE, so a caller that
            // reacts to changes has to do so itself.
            SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i));
            return i;
        }
    }
    // An index of -1 clears the selection, so an earlier choice does not stay on show for a colour
    // the list lacks. The message returns CB_ERR in this case even though it worked, so its result
    // says nothing.
    SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    return -1;
}

// Black is 0 as well, so a result of 0 does not tell a selected Black from an empty selection;
// CB_GETCURSEL does.
COLORREF CColorPickerCB::GetSelectedColour() const {
    const LRESULT item = SendMessage(CB_GETCURSEL);
    // The test for CB_ERR comes first because -1 is no valid index to ask item data for.
    return item == CB_ERR ? 0 : static_cast<COLORREF>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(item)));
}

// The parent receives WM_DRAWITEM and the framework reflects it to the control here. It is
// answered before CComboBox sees it, as this class draws through DrawEntry and does not override
// DrawItem; other messages go on to the base class.
BOOL CColorPickerCB::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        return AnswerDrawItem(lParam, pResult, [this](LPDRAWITEMSTRUCT item) { DrawEntry(*item); });
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

// Repaints the whole entry whatever the requested action is, so a change of selection needs no
// separate path.
void CColorPickerCB::DrawEntry(const DRAWITEMSTRUCT& item) {
    RECT rect = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Filling comes first, so the early return below still leaves a clean field. System colour
    // brushes belong to Windows and must not be deleted, unlike the swatch brush further down.
    FillRect(item.hDC, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Windows passes an item id of -1 when there is no entry to draw, as for an empty selection;
    // the upper bound guards the table lookup.
    if (static_cast<int>(item.itemID) < 0 || item.itemID >= kColourCount) {
        return;
    }
    const NamedColour& entry = Colours()[item.itemID];
    // In an entry from (0, 0) to (120, 18) the swatch spans 2 to 22 across and 2 to 16 down, and
    // the name starts at 22 + 4 = 26. The width is fixed while the height follows the entry.
    RECT swatch{rect.left + 2, rect.top + 2, rect.left + 22, rect.bottom - 2};
    const HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(item.itemData));
    FillRect(item.hDC, &swatch, fill);
    DeleteObject(fill);
    // The frame is drawn over the swatch's outermost pixels, so that White still stands out on a
    // white window background. The stock brush needs no deletion.
    FrameRect(item.hDC, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    rect.left = swatch.right + 4;
    // Without this the name would be drawn on a box of the device context's background colour
    // instead of the fill above.
    SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawText(item.hDC, entry.name, static_cast<int>(std::strlen(entry.name)), &rect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

/*
 * Keeps a list of tabs with a selected index, a font, an image list and an optional fixed size,
 * and lets window messages change them. WindowProc updates that state and invalidates the window;
 * Paint then draws everything again from it. Tab positions are not stored: ItemRect works them out
 * on each call for painting, hit testing and TCM_GETITEMRECT, so a new text, font or image list
 * needs a repaint and nothing more. Clicks and arrow keys go through Select with notifications,
 * while TCM_SETCURSEL goes through it without them.
 */
#include "platform/controls/TabControl.h"

#include "platform/base/Gbk.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/ImageListApi.h"
#include "platform/controls/TabTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int kTabPadding = 6;
// Used twice: as the gap left above and before the first tab, and as the amount by which Paint
// grows the selected tab into that gap.
constexpr int kSelectedRaise = 2;

class TabStrip {
public:
    explicit TabStrip(HWND hWnd) : m_hWnd(hWnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Tab {
        std::string text;
        // -1 means no image; ItemRect then reserves no room for one and Paint draws none.
        int image = -1;
        LPARAM data = 0;
        // Kept for TCM_SETITEM and TCM_GETITEM alone; painting and selection do not look at it.
        DWORD state = 0;
    };

    HFONT Font() const { return ControlFont(m_font); }
    int RowHeight() const;
    bool ItemRect(int index, RECT* rect) const;
    int HitTest(POINT p) const;
    void AdjustRect(bool larger, RECT* rect) const;
    bool Select(int index, bool notify);
    // Hands back the parent's answer, which Select reads for TCN_SELCHANGING and ignores for
    // TCN_SELCHANGE.
    LRESULT Notify(UINT code) const {
        NMHDR header{};
        return NotifyParent(m_hWnd, header, code);
    }
    void Paint();

    HWND m_hWnd;
    std::vector<Tab> m_tabs;
    // Either -1 or a valid index into m_tabs. Inserting and deleting shift it so that it stays on
    // the same tab.
    int m_selected = -1;
    HFONT m_font = nullptr;
    HIMAGELIST m_images = nullptr;
    // Zero in a direction means automatic. The height counts whenever it is positive, the width
    // only together with TCS_FIXEDWIDTH.
    SIZE m_fixed{0, 0};
};

int TabStrip::RowHeight() const {
    if (m_fixed.cy > 0) {
        return m_fixed.cy;
    }
    // The text height plus 10 pixels: a font 16 high gives a row of 26.
    return FontHeight(m_hWnd, Font()) + 2 * kTabPadding - 2;
}

// Adds up the widths of the tabs before the index, in client coordinates. The rectangle is the
// unraised one, also for the selected tab; Paint does the raising itself.
bool TabStrip::ItemRect(int index, RECT* rect) const {
    if (index < 0 || index >= static_cast<int>(m_tabs.size()) || rect == nullptr) {
        return false;
    }
    const bool fixed = (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & TCS_FIXEDWIDTH) != 0 && m_fixed.cx > 0;
    int imageWidth = 0;
    if (m_images != nullptr) {
        // Stays 0 without an image list, so tabs with an image number are then measured as text
        // only.
        ImageList_GetIconSize(m_images, &imageWidth, nullptr);
    }
    const HDC dc = ::GetDC(m_hWnd);
    // The text has to be measured in the font it is painted with, or the widths would not fit the
    // drawn text.
    const HGDIOBJ old = ::SelectObject(dc, Font());
    int x = kSelectedRaise;
    // Needs no end condition, because the index was checked above and the loop breaks on reaching
    // it.
    for (int i = 0;; ++i) {
        const Tab& tab = m_tabs[static_cast<std::size_t>(i)];
        SIZE size{};
        ::GetTextExtentPoint32(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size);
        // A text 40 wide gives 40 + 12 = 52; with an image 16 wide it becomes 52 + 16 + 3 = 71.
        const int width =
            fixed ? m_fixed.cx
                  : size.cx + 2 * kTabPadding + (tab.image >= 0 && imageWidth > 0 ? imageWidth + 3 : 0);
        if (i == index) {
            *rect = {x, kSelectedRaise, x + width, kSelectedRaise + RowHeight()};
            break;
        }
        x += width;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return true;
}

int TabStrip::HitTest(POINT p) const {
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        RECT rect{};
        ItemRect(i, &rect);
        // PtInRect leaves out the right and bottom edges, so neighbours never both match: with
        // tabs at 2..54 and 54..114, x = 54 belongs to the second.
        if (::PtInRect(&rect, p)) {
            return i;
        }
    }
    return -1;
}

// Converts between the whole control and the page area below the tabs; the two directions undo
// each other. With a row of 20, top is 22 and {0, 0, 200, 100} shrinks to {2, 24, 198, 98};
// enlarging that gives the first rectangle back.
void TabStrip::AdjustRect(bool larger, RECT* rect) const {
    const int top = kSelectedRaise + RowHeight();
    if (larger) {
        rect->top -= top;
        ::InflateRect(rect, 2, 2);
    } else {
        rect->top += top;
        ::InflateRect(rect, -2, -2);
    }
}

// Returns whether the index is the selected one afterwards. Choosing the tab that is already
// selected succeeds without a repaint or notification, and -1 clears the selection.
bool TabStrip::Select(int index, bool notify) {
    if (index == m_selected || index < -1 || index >= static_cast<int>(m_tabs.size())) {
        return index == m_selected;
    }
    // Asked before m_selected changes, so a parent that sends TCM_GETCURSEL here still gets the
    // old tab, and in TCN_SELCHANGE the new one. A nonzero answer leaves everything as it was.
    if (notify && Notify(TCN_SELCHANGING) != 0) {
        return false;
    }
    m_selected = index;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (notify) {
        Notify(TCN_SELCHANGE);
    }
    return true;
}

void TabStrip::Paint() {
    ControlPaint painting(m_hWnd, m_font);
    const HDC dc = painting.Dc();
    if (dc == nullptr) {
        return;
    }
    const RECT& client = painting.Client();
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT page = client;
    // The page starts where the unraised tabs end, the same sum that AdjustRect uses.
    page.top = kSelectedRaise + RowHeight();
    ::DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // The selected tab last, raised over its neighbours and open to the page.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        if (i != m_selected) {
            order.push_back(i);
        }
    }
    if (m_selected >= 0) {
        order.push_back(m_selected);
    }
    for (const int i : order) {
        RECT tab{};
        ItemRect(i, &tab);
        if (i == m_selected) {
            ::InflateRect(&tab, kSelectedRaise, 0);
            tab.top -= kSelectedRaise;
            // One pixel further down, the fill covers the top line of the page's edge, which was
            // drawn before; with no bottom edge drawn either, the tab runs into the page.
            tab.bottom += 1;
        }
        ::FillRect(dc, &tab, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        RECT text = tab;
        const Tab& item = m_tabs[static_cast<std::size_t>(i)];
        if (m_images != nullptr && item.image >= 0) {
            int cx = 0;
            int cy = 0;
            ImageList_GetIconSize(m_images, &cx, &cy);
            ImageList_Draw(m_images, item.image, dc, text.left + kTabPadding,
                           (text.top + text.bottom - cy) / 2, ILD_TRANSPARENT);
            // Moves the left side past the image, so the text is centred in what remains.
            text.left += cx + 3;
        }
        ::DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (i == m_selected && ::GetFocus() == m_hWnd) {
            RECT focus = tab;
            ::InflateRect(&focus, -3, -3);
            ::DrawFocusRect(dc, &focus);
        }
    }
}

LRESULT TabStrip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam and wParam are read as item and index for every message, but these values mean
    // something only in the cases that use them.
    auto* item = reinterpret_cast<TCITEM*>(lParam);
    const int index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < static_cast<int>(m_tabs.size());
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys to this control instead of moving the focus with
        // them.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if ((::GetWindowLongPtr(m_hWnd, GWL_STYLE) & TCS_FOCUSNEVER) == 0) {
            ::SetFocus(m_hWnd);
        }
        if (hit >= 0) {
            Select(hit, true);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        NMHDR header{};
        NotifyParent(m_hWnd, header, NM_CLICK);
        return 0;
    }
    case WM_KEYDOWN:
        // The bounds stop the selection at both ends without wrapping. With nothing selected (-1),
        // the right arrow picks tab 0 and the left arrow does nothing.
        if (wParam == VK_LEFT && m_selected > 0) {
            Select(m_selected - 1, true);
        } else if (wParam == VK_RIGHT && m_selected + 1 < static_cast<int>(m_tabs.size())) {
            Select(m_selected + 1, true);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(m_tabs.size());
    case TCM_INSERTITEM: {
        if (item == nullptr || index < 0) {
            return -1;
        }
        // An index past the end appends.
        const int at = std::min(index, static_cast<int>(m_tabs.size()));
        Tab tab;
        tab.text = (item->mask & TCIF_TEXT) && item->pszText != nullptr ? item->pszText : "";
        tab.image = (item->mask & TCIF_IMAGE) ? item->iImage : -1;
        tab.data = (item->mask & TCIF_PARAM) ? item->lParam : 0;
        m_tabs.insert(m_tabs.begin() + at, tab);
        if (m_selected < 0) {
            m_selected = 0; // the first tab inserted is selected
        } else if (m_selected >= at) {
            // With tab 2 selected, an insertion at 1 or at 2 pushes it to 3, and the selection
            // follows without telling the parent.
            ++m_selected;
        }
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return at;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
        if (!valid || item == nullptr) {
            return FALSE;
        }
        Tab& tab = m_tabs[static_cast<std::size_t>(index)];
        if (message == TCM_SETITEM) {
            if ((item->mask & TCIF_TEXT) && item->pszText != nullptr) {
                tab.text = item->pszText;
            }
            if (item->mask & TCIF_IMAGE) {
                tab.image = item->iImage;
            }
            if (item->mask & TCIF_PARAM) {
                tab.data = item->lParam;
            }
            if (item->mask & TCIF_STATE) {
                // Only the bits in dwStateMask change: state 3 with mask 1 and dwState 0 becomes
                // 2.
                tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
            }
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
            return TRUE;
        }
        // On reading, pszText is the caller's buffer and cchTextMax its size, so both are needed
        // before anything is copied.
        if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
            CopyGbk(item->pszText, static_cast<std::size_t>(item->cchTextMax), tab.text);
        }
        if (item->mask & TCIF_IMAGE) {
            item->iImage = tab.image;
        }
        if (item->mask & TCIF_PARAM) {
            item->lParam = tab.data;
        }
        if (item->mask & TCIF_STATE) {
            item->dwState = tab.state & item->dwStateMask;
        }
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (!valid) {
            return FALSE;
        }
        m_tabs.erase(m_tabs.begin() + index);
        if (m_selected == index) {
            // Deleting the selected tab selects no other one; the program has to choose.
            m_selected = -1;
        } else if (m_selected > index) {
            --m_selected;
        }
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    case TCM_DELETEALLITEMS:
        m_tabs.clear();
        m_selected = -1;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMRECT:
        return ItemRect(index, reinterpret_cast<RECT*>(lParam)) ? TRUE : FALSE;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return m_selected;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        const int previous = m_selected;
        // -1 can mean a bad index, but also that nothing was selected before.
        return Select(index, false) ? previous : -1;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (info == nullptr) {
            return -1;
        }
        const int hit = HitTest(info->pt);
        info->flags = hit >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
        return hit;
    }
    case TCM_ADJUSTRECT:
        // A nonzero wParam turns a page area into the control size around it, zero does the
        // reverse.
        if (lParam != 0) {
            AdjustRect(wParam != 0, reinterpret_cast<RECT*>(lParam));
        }
        return 0;
    case TCM_SETITEMSIZE: {
        // The old size goes back packed as width in the low word and height in the high word.
        const SIZE previous = m_fixed;
        m_fixed = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return MAKELPARAM(previous.cx, previous.cy);
    }
    case TCM_SETIMAGELIST: {
        // Only the handle is swapped; the old list is returned and not destroyed here.
        const HIMAGELIST previous = m_images;
        m_images = reinterpret_cast<HIMAGELIST>(lParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_images);
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT TabWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<TabStrip>(hWnd, message, wParam, lParam);
}

} // namespace platform

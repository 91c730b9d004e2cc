/*
 * Shows a popup menu as a stack of windows and runs a modal loop until an item is chosen or the
 * menu is dismissed. In m_levels, index 0 is the popup itself and each later entry is the sub-menu
 * opened from the entry before it. Track opens the first level and captures the mouse;
 * PreTranslate takes the keys, while mouse, timer and paint messages reach Handle through Proc.
 * Both move the light with SetHot, and Settle brings the open sub-menu into line with it. Choose
 * stores the id in m_chosen and ends the loop, and Track returns it.
 */
#include "platform/controls/MenuTracker.h"

#include "platform/controls/ListBoxTypes.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "platform/user/WorkArea.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

namespace platform {

namespace {

constexpr char kMenuClass[] = "#32768";
constexpr int kBorder = 3;       // the raised edge and a pixel of face inside it
constexpr int kCheckColumn = 20; // left of the text: the check mark
constexpr int kArrowColumn = 20; // right of the text: a sub-menu's arrow
constexpr int kAcceleratorGap = 24;
constexpr int kSeparatorHeight = 8;
// Timers belong to a window, so one id serves all levels.
constexpr UINT_PTR kSubMenuTimer = 1; // on a level's window: its sub-menu opens or closes

std::atomic<UINT> g_showDelayMs{400};

// Only the first call registers the class; later trackers reuse it.
void RegisterMenuClass(WNDPROC proc) {
    static std::once_flag once;
    std::call_once(once, [proc] {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = kMenuClass;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClass(&wc);
    });
}

// The label and the accelerator text after a tab.
std::pair<std::string, std::string> SplitAtTab(const std::string& text) {
    // "Open\tCtrl+O" gives "Open" and "Ctrl+O"; a second tab would stay in the accelerator part.
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) {
        return {text, {}};
    }
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// What WM_MEASUREITEM and WM_DRAWITEM name an owner-drawn item by: its command, or a popup item's
// sub-menu.
UINT OwnerItemId(const MenuEntry& entry) {
    // The handle is cut to the width of UINT. Measure and PaintItem both call this, so the owner
    // gets the same id in both messages.
    return (entry.flags & MF_POPUP) != 0 ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(entry.subMenu))
                                         : entry.id;
}

POINT ScreenPoint(HWND hwnd, LPARAM lParam) {
    // The coordinates are signed: with the mouse captured, a pointer left of or above the window
    // gives negative values.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &p);
    return p;
}

} // namespace

UINT MenuShowDelay() {
    return g_showDelayMs.load(std::memory_order_relaxed);
}

void SetMenuShowDelay(UINT delayMs) {
    g_showDelayMs.store(delayMs, std::memory_order_relaxed);
}

MenuTracker::MenuTracker(UINT flags, HWND owner) : m_flags(flags), m_owner(owner) {
    RegisterMenuClass(&MenuTracker::Proc);
}

MenuTracker::~MenuTracker() {
    // CloseAbove leaves level 0 standing, so that window is destroyed separately. Its user data is
    // cleared first, which sends the messages of its destruction to DefWindowProc instead of this
    // dying object.
    CloseAbove(0);
    if (!m_levels.empty() && m_levels[0].hwnd != nullptr) {
        SetWindowLongPtr(m_levels[0].hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_levels[0].hwnd);
    }
}

// SendMessage waits for the owner, so whatever the owner does in reply, such as changing the menu
// on WM_INITMENUPOPUP, is done when this returns.
void MenuTracker::Notify(UINT message, WPARAM wParam, LPARAM lParam) const {
    if ((m_flags & TPM_NONOTIFY) == 0 && m_owner != nullptr && IsWindow(m_owner)) {
        SendMessage(m_owner, message, wParam, lParam);
    }
}

// Popup items pass this test too. Grayed items fail it but can still be lit, since SetHot does not
// ask.
bool MenuTracker::Selectable(const Item& item) const {
    return (item.entry.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
}

UINT MenuTracker::Track(HMENU menu, POINT at) {
    Notify(WM_ENTERMENULOOP, TRUE, 0);
    // Sent before Open because Open reads the items once; a later change to the menu would not
    // appear in the window.
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    Open(menu, at, nullptr);
    if (m_levels.empty() || m_levels[0].items.empty()) {
        Notify(WM_EXITMENULOOP, TRUE, 0);
        return 0;
    }
    // The first window holds the capture even while the pointer is over a sub-menu's window, which
    // is why Handle turns positions into screen points and looks the level up with At.
    SetCapture(m_levels[0].hwnd);
    platform::user::HoldPointer(m_levels[0].hwnd, true);
    m_loop.Run([this](MSG& msg) { return PreTranslate(msg); }, 0);
    // Must come before ReleaseCapture, which sends WM_CAPTURECHANGED; without the flag Handle
    // would take that for a loss of the mouse and end the loop again.
    m_ending = true;
    platform::user::HoldPointer(m_levels[0].hwnd, false);
    if (GetCapture() == m_levels[0].hwnd) {
        ReleaseCapture();
    }
    CloseAbove(0);
    // The first window is just hidden here; the destructor destroys it.
    ShowWindow(m_levels[0].hwnd, SW_HIDE);
    // Flags of 0xFFFF with a null menu are how Windows tells an owner that the menu has closed.
    Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(WM_EXITMENULOOP, TRUE, 0);
    return m_chosen;
}

// `at` and `parentItem` are in screen coordinates; `parentItem` is null for the first level. When
// the window cannot be created nothing is added to m_levels, and callers detect failure by its
// size.
void MenuTracker::Open(HMENU menu, POINT at, const RECT* parentItem) {
    Level level;
    level.menu = menu;
    for (const MenuEntry& entry : ReadMenu(menu)) {
        level.items.push_back(Item{entry, {}});
    }
    Measure(level);
    // Item rectangles start at kBorder, so the far border is added here: a content width of 184
    // gives a right edge of 187 and a window 190 wide.
    const LONG width = level.items.empty() ? 0 : level.items.back().rect.right + kBorder;
    const LONG height = level.items.empty() ? 0 : level.items.back().rect.bottom + kBorder;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    LONG x = at.x;
    LONG y = at.y;
    if (parentItem == nullptr) {
        x -= (m_flags & TPM_RIGHTALIGN) != 0 ? width : (m_flags & TPM_CENTERALIGN) != 0 ? width / 2 : 0;
        y -= (m_flags & TPM_BOTTOMALIGN) != 0 ? height : (m_flags & TPM_VCENTERALIGN) != 0 ? height / 2 : 0;
    } else if (x + width > work.right) {
        // With a parent item from 500 to 700, a width of 150 and a work area ending at 800, 700 +
        // 150 passes the edge, so x becomes 500 - 150 = 350.
        x = parentItem->left - width; // a sub-menu that does not fit on the right opens on the left
    }
    const RECT placed = platform::user::KeptInWorkArea(RECT{x, y, x + width, y + height});
    const HWND root = m_owner != nullptr ? GetAncestor(m_owner, GA_ROOT) : nullptr;
    level.hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", WS_POPUP, placed.left,
                                placed.top, width, height, root, nullptr, nullptr, nullptr);
    if (level.hwnd == nullptr) {
        return;
    }
    // Until this is set, Proc passes the window's messages to DefWindowProc. The level must also
    // be in m_levels before the window is shown, because WM_PAINT finds its items through LevelOf.
    SetWindowLongPtr(level.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_levels.push_back(std::move(level));
    // Shown without activation, so the active window stays active and keys go on arriving in the
    // loop for PreTranslate.
    ShowWindow(m_levels.back().hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(m_levels.back().hwnd);
}

// `keep` is the index of the last level that stays: with three levels open, CloseAbove(0) closes
// level 2, then level 1. Level 0 is never closed here, and references to levels up to `keep` stay
// valid.
void MenuTracker::CloseAbove(std::size_t keep) {
    while (m_levels.size() > keep + 1) {
        const HWND hwnd = m_levels.back().hwnd;
        // The level leaves the stack and its parent's `opened` is reset before the window is
        // destroyed, so messages sent meanwhile find no stale entry.
        m_levels.pop_back();
        m_levels.back().opened = -1;
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
}

// Returns m_levels.size() for a window that is no level; callers must compare before indexing.
std::size_t MenuTracker::LevelOf(HWND hwnd) const {
    const auto level =
        std::find_if(m_levels.begin(), m_levels.end(), [hwnd](const Level& l) { return l.hwnd == hwnd; });
    return static_cast<std::size_t>(level - m_levels.begin());
}

// Works in two passes: the first finds heights and the widest parts, the second gives the items
// their rectangles, since the common width is known only after the last item.
void MenuTracker::Measure(Level& level) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE sample{};
    GetTextExtentPoint32(dc, "Ag", 2, &sample);
    const LONG textHeight = std::max<LONG>(sample.cy + 6, GetSystemMetrics(SM_CYMENU));
    LONG labelWidth = 0;
    LONG acceleratorWidth = 0;
    std::vector<LONG> heights;
    std::vector<LONG> ownWidths;
    for (const Item& item : level.items) {
        LONG height = textHeight;
        LONG own = 0;
        // The owner measures and draws its items, its separators too.
        if ((item.entry.flags & MF_OWNERDRAW) != 0) {
            // Width and height start at 0, so without an owner to answer, the item takes up no
            // height.
            MEASUREITEMSTRUCT measure{ODT_MENU, 0, OwnerItemId(item.entry), 0, 0, item.entry.data};
            if (m_owner != nullptr) {
                SendMessage(m_owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            }
            height = static_cast<LONG>(measure.itemHeight);
            own = static_cast<LONG>(measure.itemWidth);
        } else if ((item.entry.flags & MF_SEPARATOR) != 0) {
            height = kSeparatorHeight;
        } else {
            const auto [label, accelerator] = SplitAtTab(item.entry.text);
            RECT size{0, 0, 0, 0};
            // DrawText is used for the label because it leaves the '&' prefix out of the width, as
            // it does when PaintItem draws the text.
            DrawText(dc, label.c_str(), static_cast<int>(label.size()), &size, DT_CALCRECT | DT_SINGLELINE);
            // Label and accelerator maxima are kept apart, so the longest label and the longest
            // accelerator fit side by side even when they belong to different items.
            labelWidth = std::max(labelWidth, size.right);
            if (!accelerator.empty()) {
                SIZE extent{};
                GetTextExtentPoint32(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &extent);
                acceleratorWidth = std::max(acceleratorWidth, extent.cx + kAcceleratorGap);
            }
        }
        heights.push_back(height);
        ownWidths.push_back(own);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A widest label of 80 and an accelerator of 40 give 20 + 80 + (40 + 24) + 20 = 184; an
    // owner-drawn item asking for 200 widens the whole menu to 200.
    LONG width = kCheckColumn + labelWidth + acceleratorWidth + kArrowColumn;
    for (const LONG own : ownWidths) {
        width = std::max(width, own);
    }
    // Items are stacked without gaps: heights 20, 8 and 20 give tops 3, 23 and 31.
    LONG top = kBorder;
    for (std::size_t i = 0; i < level.items.size(); ++i) {
        level.items[i].rect = RECT{kBorder, top, kBorder + width, top + heights[i]};
        top += heights[i];
    }
}

void MenuTracker::Paint(const Level& level, HDC dc) {
    RECT client{};
    GetClientRect(level.hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    for (std::size_t i = 0; i < level.items.size(); ++i) {
        PaintItem(level, i, dc);
    }
}

void MenuTracker::PaintItem(const Level& level, std::size_t index, HDC dc) {
    const Item& item = level.items[index];
    RECT rect = item.rect;
    const bool hot = static_cast<int>(index) == level.hot;
    const bool grayed = (item.entry.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if ((item.entry.flags & MF_OWNERDRAW) != 0) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = OwnerItemId(item.entry);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (hot ? ODS_SELECTED : 0) | (grayed ? ODS_GRAYED : 0) |
                         ((item.entry.flags & MF_CHECKED) != 0 ? ODS_CHECKED : 0);
        // For menus, Windows passes the menu's handle in hwndItem, not a window.
        draw.hwndItem = reinterpret_cast<HWND>(level.menu);
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = item.entry.data;
        if (m_owner != nullptr) {
            SendMessage(m_owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        }
        // An owner-drawn item gets no background, check mark or arrow from this code, and an
        // owner-drawn separator ends here too.
        return;
    }
    if ((item.entry.flags & MF_SEPARATOR) != 0) {
        RECT line{rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, rect.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    FillRect(dc, &rect, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
    // Gray wins over the highlight colour, so a lit disabled item has the highlight background
    // with gray text.
    const COLORREF ink = GetSysColor(grayed ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, ink);
    SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const auto [label, accelerator] = SplitAtTab(item.entry.text);
    RECT text{rect.left + kCheckColumn, rect.top, rect.right - kArrowColumn, rect.bottom};
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!accelerator.empty()) {
        DrawText(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &text,
                 DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    SelectObject(dc, oldFont);
    // The tick and the arrow use the text's colour, so they follow the lit and grayed states.
    const HPEN pen = CreatePen(PS_SOLID, 1, ink);
    const HBRUSH fill = CreateSolidBrush(ink);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, fill);
    const LONG middle = (rect.top + rect.bottom) / 2;
    if ((item.entry.flags & MF_CHECKED) != 0) {
        // A tick, two pixels thick.
        for (int dy = 0; dy < 2; ++dy) {
            MoveToEx(dc, rect.left + 6, middle - 1 + dy, nullptr);
            LineTo(dc, rect.left + 8, middle + 1 + dy);
            LineTo(dc, rect.left + 13, middle - 4 + dy);
        }
    }
    if ((item.entry.flags & MF_POPUP) != 0) {
        const POINT arrow[] = {
            {rect.right - 12, middle - 4}, {rect.right - 8, middle}, {rect.right - 12, middle + 4}};
        Polygon(dc, arrow, 3);
    }
    // The old pen and brush go back first, because a GDI object must not be deleted while selected
    // into a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(fill);
}

// Returns false, leaving both outputs untouched, when the point is outside every level. `item` is
// -1 over a border or a separator.
bool MenuTracker::At(POINT screen, std::size_t& level, int& item) const {
    // Deepest level first: a sub-menu may overlap its parent, and it is the one seen on top.
    for (std::size_t l = m_levels.size(); l-- > 0;) {
        RECT outer{};
        GetWindowRect(m_levels[l].hwnd, &outer);
        if (!PtInRect(&outer, screen)) {
            continue;
        }
        POINT local = screen;
        ScreenToClient(m_levels[l].hwnd, &local);
        level = l;
        item = -1;
        for (std::size_t i = 0; i < m_levels[l].items.size(); ++i) {
            const Item& candidate = m_levels[l].items[i];
            if (PtInRect(&candidate.rect, local) && (candidate.entry.flags & MF_SEPARATOR) == 0) {
                item = static_cast<int>(i);
            }
        }
        return true;
    }
    return false;
}

// Changes the look alone: no WM_MENUSELECT, no timer and no sub-menu closed. Reclaim relies on
// this; other moves of the light go through SetHot.
void MenuTracker::Light(std::size_t level, int item) {
    Level& lit = m_levels[level];
    for (const int changed : {lit.hot, item}) {
        if (changed >= 0) {
            InvalidateRect(lit.hwnd, &lit.items[static_cast<std::size_t>(changed)].rect, FALSE);
        }
    }
    lit.hot = item;
}

// A keyboard move closes deeper levels at once and opens nothing; a pointer move leaves them until
// the timer, or a zero delay, calls Settle.
void MenuTracker::SetHot(std::size_t level, int item, bool byPointer) {
    Level& lit = m_levels[level];
    // Repeated mouse moves over one item stop here, so they do not restart the delay.
    if (lit.hot == item) {
        return;
    }
    // A pending timer was set for the item being left.
    KillTimer(lit.hwnd, kSubMenuTimer);
    if (!byPointer) {
        CloseAbove(level);
    }
    Light(level, item);
    if (item >= 0) {
        const MenuEntry& entry = lit.items[static_cast<std::size_t>(item)].entry;
        // WM_MENUSELECT names a popup item by its position and other items by their id.
        const UINT notified = (entry.flags & MF_POPUP) != 0 ? static_cast<UINT>(item) : entry.id;
        Notify(WM_MENUSELECT, MAKEWPARAM(notified, (entry.flags & 0x7FFF) | MF_HILITE),
               reinterpret_cast<LPARAM>(lit.menu));
    }
    if (!byPointer || item == lit.opened) {
        return; // (back on the item whose sub-menu is open: it stays)
    }
    const bool subMenu = item >= 0 && (lit.items[static_cast<std::size_t>(item)].entry.flags & MF_POPUP) != 0;
    // The delay serves closing as well as opening. Going from item 2, whose sub-menu is open, to
    // plain item 3 starts the timer; returning to item 2 before it fires cancels it and the
    // sub-menu stays.
    if (lit.opened >= 0 || subMenu) {
        if (MenuShowDelay() == 0) {
            Settle(level);
        } else {
            SetTimer(lit.hwnd, kSubMenuTimer, MenuShowDelay(), nullptr);
        }
    }
}

void MenuTracker::Settle(std::size_t level) {
    // SetTimer repeats until killed, so the timer is stopped when it has fired as well as when
    // Settle is called early.
    KillTimer(m_levels[level].hwnd, kSubMenuTimer);
    const int hot = m_levels[level].hot;
    if (hot >= 0 && hot == m_levels[level].opened) {
        return;
    }
    // OpenSubMenu needs `level` to be the deepest one, both to append the new level directly after
    // it and for its size check.
    CloseAbove(level);
    OpenSubMenu(level, hot);
}

void MenuTracker::OpenSubMenu(std::size_t level, int item) {
    if (item < 0) {
        return;
    }
    const Item& parent = m_levels[level].items[static_cast<std::size_t>(item)];
    if ((parent.entry.flags & MF_POPUP) == 0 || (parent.entry.flags & (MF_GRAYED | MF_DISABLED)) != 0) {
        return;
    }
    // Handle and rectangle are copied out because Open appends to m_levels, which may reallocate
    // it.
    const HMENU subMenu = parent.entry.subMenu;
    RECT itemRect = parent.rect;
    MapWindowPoints(m_levels[level].hwnd, nullptr, reinterpret_cast<POINT*>(&itemRect), 2);
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(subMenu), MAKELPARAM(item, FALSE));
    m_levels[level].opened = item;
    // Raised by kBorder so that the first sub-item lines up with its parent: a parent top of 200
    // puts the window at 197 and its first item at 200.
    Open(subMenu, POINT{itemRect.right, itemRect.top - kBorder}, &itemRect);
    if (m_levels.size() != level + 2) {
        m_levels[level].opened = -1; // it could not open
    }
}

// On the way into an open sub-menu the pointer may cross other items of the parent. This cancels
// the timer they started and lights the item that opened the sub-menu again, so the sub-menu is
// not closed under the pointer.
void MenuTracker::Reclaim(std::size_t level) {
    for (std::size_t below = 0; below < level; ++below) {
        KillTimer(m_levels[below].hwnd, kSubMenuTimer);
        if (m_levels[below].hot != m_levels[below].opened) {
            Light(below, m_levels[below].opened);
        }
    }
}

void MenuTracker::Choose(std::size_t level, int item) {
    if (item < 0) {
        return;
    }
    const Item& chosen = m_levels[level].items[static_cast<std::size_t>(item)];
    if (!Selectable(chosen)) {
        return;
    }
    if ((chosen.entry.flags & MF_POPUP) != 0) {
        // Opens the sub-menu without the delay; if the item is already lit, SetHot does nothing
        // and Settle does the work.
        if (m_levels[level].opened != item) {
            SetHot(level, item, false);
            Settle(level);
        }
        // Step acts on the deepest level, so it lights the sub-menu's first item. If the sub-menu
        // could not open, it would move the light in this level instead.
        if (m_levels.size() > level + 1) {
            Step(1);
        }
        return;
    }
    m_chosen = chosen.entry.id;
    m_loop.End(0);
}

// The letter after the first single '&' of an item's text, upper-cased ("&&" is a plain '&').
char MenuTracker::Mnemonic(const std::string& text) {
    // "Save && E&xit" gives 'X': the pair is skipped and the later '&' counts. A lone '&' at the
    // end has no letter after it and is ignored.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            ++i; // a double-byte character: its trail byte is never '&'
        } else if (c == '&') {
            if (text[i + 1] != '&') {
                return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            }
            ++i;
        }
    }
    // Zero matches no key, since PreTranslate passes on letters and digits only.
    return 0;
}

// A key with an item's letter: the only item with it is chosen (a sub-menu opens); among several
// the light moves to the next of them.
void MenuTracker::ChooseByMnemonic(std::size_t level, char key) {
    std::vector<int> matching;
    const std::vector<Item>& items = m_levels[level].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Selectable(items[i]) && Mnemonic(items[i].entry.text) == key) {
            matching.push_back(static_cast<int>(i));
        }
    }
    if (matching.size() == 1) {
        SetHot(level, matching[0], false);
        Choose(level, matching[0]);
    } else if (!matching.empty()) {
        // The indices are in ascending order: with 1, 4 and 6 matching, a light on 4 moves to 6, a
        // light on 6 wraps to 1, and no light (-1) gives 1.
        const auto next = std::upper_bound(matching.begin(), matching.end(), m_levels[level].hot);
        SetHot(level, next == matching.end() ? matching[0] : *next, false);
    }
}

// Lights the next (or previous) item of the deepest level that is no separator.
void MenuTracker::Step(int direction) {
    const std::size_t level = m_levels.size() - 1;
    const int count = static_cast<int>(m_levels[level].items.size());
    int item = m_levels[level].hot;
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the remainder from going negative: of 5 items, up from 0 gives (0 - 1
        // + 5) % 5 = 4, and down from 4 gives 0. With nothing lit, it starts at the end that suits
        // the direction. Disabled items are not skipped, and the limit on tries ends the search in
        // a menu of separators alone.
        item = item < 0 ? (direction > 0 ? 0 : count - 1) : (item + direction + count) % count;
        if ((m_levels[level].items[static_cast<std::size_t>(item)].entry.flags & MF_SEPARATOR) == 0) {
            SetHot(level, item, false);
            return;
        }
    }
}

bool MenuTracker::PreTranslate(MSG& msg) {
    // An owner destroyed while the menu is up ends the loop, and this message is left to go its
    // normal way.
    if (m_owner != nullptr && !IsWindow(m_owner)) {
        m_loop.End(0);
        return false;
    }
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const std::size_t deepest = m_levels.size() - 1;
        const int hot = m_levels[deepest].hot;
        switch (msg.wParam) {
        case VK_ESCAPE:
        case VK_LEFT:
            if (deepest > 0) {
                // The parent level stays with its light on the item that opened the sub-menu. In
                // the first level Left does nothing, while Escape dismisses the menu.
                CloseAbove(deepest - 1);
            } else if (msg.wParam == VK_ESCAPE) {
                m_loop.End(0);
            }
            break;
        case VK_UP:
            Step(-1);
            break;
        case VK_DOWN:
            Step(1);
            break;
        case VK_RIGHT:
        case VK_RETURN:
            if (hot >= 0 &&
                (msg.wParam == VK_RETURN ||
                 (m_levels[deepest].items[static_cast<std::size_t>(hot)].entry.flags & MF_POPUP) != 0)) {
                Choose(deepest, hot);
            }
            break;
        case VK_MENU:
            m_loop.End(0);
            break;
        default:
            // The virtual-key codes of letters and digits equal their upper-case ASCII codes,
            // which is the form Mnemonic returns.
            if ((msg.wParam >= 'A' && msg.wParam <= 'Z') || (msg.wParam >= '0' && msg.wParam <= '9')) {
                ChooseByMnemonic(deepest, static_cast<char>(msg.wParam));
            }
            break;
        }
        return true; // the menu has the keyboard while it is up
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK MenuTracker::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* tracker = reinterpret_cast<MenuTracker*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // Null while the window is being created and again once CloseAbove or the destructor has
    // cleared it.
    if (tracker == nullptr) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return tracker->Handle(hwnd, message, wParam, lParam);
}

LRESULT MenuTracker::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        const std::size_t level = LevelOf(hwnd);
        if (dc != nullptr && level < m_levels.size()) {
            Paint(m_levels[level], dc);
        }
        // BeginPaint and EndPaint run even when no level matches, since otherwise the window would
        // stay invalid and WM_PAINT would keep coming.
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kSubMenuTimer && LevelOf(hwnd) < m_levels.size()) {
            Settle(LevelOf(hwnd));
        }
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so erasing first would just add flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        std::size_t level = 0;
        int item = -1;
        if (At(ScreenPoint(hwnd, lParam), level, item)) {
            Reclaim(level);
            // On a border or separator of a lower level the light stays where it is, so the
            // sub-menu there remains open.
            if (item >= 0 || level == m_levels.size() - 1) {
                SetHot(level, item, true);
            }
        } else if (m_levels.back().hot >= 0) {
            // Off the menu, the deepest level loses its light, while the levels below keep theirs
            // to show the path to it.
            SetHot(m_levels.size() - 1, -1, false);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        std::size_t level = 0;
        int item = -1;
        if (!At(ScreenPoint(hwnd, lParam), level, item)) {
            m_loop.End(0); // a press outside the menu dismisses it
        } else if (item >= 0 && item == m_levels[level].hot) {
            Settle(level); // a press on a sub-menu's item opens it without waiting
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (message == WM_RBUTTONUP && (m_flags & TPM_RIGHTBUTTON) == 0) {
            return 0;
        }
        std::size_t level = 0;
        int item = -1;
        // Popup items are left out because the press has already opened them. A release outside
        // the menu is ignored, so letting go of the button that brought the menu up does not
        // dismiss it.
        if (At(ScreenPoint(hwnd, lParam), level, item) && item >= 0 &&
            (m_levels[level].items[static_cast<std::size_t>(item)].entry.flags & MF_POPUP) == 0) {
            Choose(level, item);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (!m_ending && !m_levels.empty() && hwnd == m_levels[0].hwnd) {
            m_loop.End(0); // another window took the mouse: the menu goes
        }
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform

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
constexpr UINT_PTR kSubMenuTimer = 1; // on a level's window: its sub-menu opens or closes

std::atomic<UINT> g_showDelayMs{400};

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
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) {
        return {text, {}};
    }
    return {text.substr(0, tab), text.substr(tab + 1)};
}

POINT ScreenPoint(HWND hwnd, LPARAM lParam) {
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

MenuTracker::MenuTracker(UINT flags, HWND owner) : flags_(flags), owner_(owner) {
    RegisterMenuClass(&MenuTracker::Proc);
}

MenuTracker::~MenuTracker() {
    CloseAbove(0);
    if (!levels_.empty() && levels_[0].hwnd != nullptr) {
        SetWindowLongPtr(levels_[0].hwnd, GWLP_USERDATA, 0);
        DestroyWindow(levels_[0].hwnd);
    }
}

void MenuTracker::Notify(UINT message, WPARAM wParam, LPARAM lParam) const {
    if ((flags_ & TPM_NONOTIFY) == 0 && owner_ != nullptr && IsWindow(owner_)) {
        SendMessage(owner_, message, wParam, lParam);
    }
}

bool MenuTracker::Selectable(const Item& item) const {
    return (item.entry.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
}

UINT MenuTracker::Track(HMENU menu, POINT at) {
    Notify(WM_ENTERMENULOOP, TRUE, 0);
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    Open(menu, at, nullptr);
    if (levels_.empty() || levels_[0].items.empty()) {
        Notify(WM_EXITMENULOOP, TRUE, 0);
        return 0;
    }
    SetCapture(levels_[0].hwnd);
    platform::user::HoldPointer(levels_[0].hwnd, true);
    loop_.Run([this](MSG& msg) { return PreTranslate(msg); }, 0);
    ending_ = true;
    platform::user::HoldPointer(levels_[0].hwnd, false);
    if (GetCapture() == levels_[0].hwnd) {
        ReleaseCapture();
    }
    CloseAbove(0);
    ShowWindow(levels_[0].hwnd, SW_HIDE);
    Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(WM_EXITMENULOOP, TRUE, 0);
    return chosen_;
}

void MenuTracker::Open(HMENU menu, POINT at, const RECT* parentItem) {
    Level level;
    level.menu = menu;
    for (const MenuEntry& entry : ReadMenu(menu)) {
        level.items.push_back(Item{entry, {}});
    }
    Measure(level);
    const LONG width = level.items.empty() ? 0 : level.items.back().rect.right + kBorder;
    const LONG height = level.items.empty() ? 0 : level.items.back().rect.bottom + kBorder;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    LONG x = at.x;
    LONG y = at.y;
    if (parentItem == nullptr) {
        x -= (flags_ & TPM_RIGHTALIGN) != 0 ? width : (flags_ & TPM_CENTERALIGN) != 0 ? width / 2 : 0;
        y -= (flags_ & TPM_BOTTOMALIGN) != 0 ? height : (flags_ & TPM_VCENTERALIGN) != 0 ? height / 2 : 0;
    } else if (x + width > work.right) {
        x = parentItem->left - width; // a sub-menu that does not fit on the right opens on the left
    }
    const RECT placed = platform::user::KeptInWorkArea(RECT{x, y, x + width, y + height});
    const HWND root = owner_ != nullptr ? GetAncestor(owner_, GA_ROOT) : nullptr;
    level.hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", WS_POPUP, placed.left,
                                placed.top, width, height, root, nullptr, nullptr, nullptr);
    if (level.hwnd == nullptr) {
        return;
    }
    SetWindowLongPtr(level.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    levels_.push_back(std::move(level));
    ShowWindow(levels_.back().hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(levels_.back().hwnd);
}

void MenuTracker::CloseAbove(std::size_t keep) {
    while (levels_.size() > keep + 1) {
        const HWND hwnd = levels_.back().hwnd;
        levels_.pop_back();
        levels_.back().opened = -1;
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
}

std::size_t MenuTracker::LevelOf(HWND hwnd) const {
    const auto level =
        std::find_if(levels_.begin(), levels_.end(), [hwnd](const Level& l) { return l.hwnd == hwnd; });
    return static_cast<std::size_t>(level - levels_.begin());
}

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
        if ((item.entry.flags & MF_SEPARATOR) != 0) {
            height = kSeparatorHeight;
        } else if ((item.entry.flags & MF_OWNERDRAW) != 0) {
            MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.entry.id, 0, 0, item.entry.data};
            if (owner_ != nullptr) {
                SendMessage(owner_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            }
            height = static_cast<LONG>(measure.itemHeight);
            own = static_cast<LONG>(measure.itemWidth);
        } else {
            const auto [label, accelerator] = SplitAtTab(item.entry.text);
            RECT size{0, 0, 0, 0};
            DrawText(dc, label.c_str(), static_cast<int>(label.size()), &size, DT_CALCRECT | DT_SINGLELINE);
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
    LONG width = kCheckColumn + labelWidth + acceleratorWidth + kArrowColumn;
    for (const LONG own : ownWidths) {
        width = std::max(width, own);
    }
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
    if ((item.entry.flags & MF_SEPARATOR) != 0) {
        RECT line{rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, rect.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    if ((item.entry.flags & MF_OWNERDRAW) != 0) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = item.entry.id;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (hot ? ODS_SELECTED : 0) | (grayed ? ODS_GRAYED : 0) |
                         ((item.entry.flags & MF_CHECKED) != 0 ? ODS_CHECKED : 0);
        draw.hwndItem = reinterpret_cast<HWND>(level.menu);
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = item.entry.data;
        if (owner_ != nullptr) {
            SendMessage(owner_, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        }
        return;
    }
    FillRect(dc, &rect, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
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
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(fill);
}

bool MenuTracker::At(POINT screen, std::size_t& level, int& item) const {
    for (std::size_t l = levels_.size(); l-- > 0;) {
        RECT outer{};
        GetWindowRect(levels_[l].hwnd, &outer);
        if (!PtInRect(&outer, screen)) {
            continue;
        }
        POINT local = screen;
        ScreenToClient(levels_[l].hwnd, &local);
        level = l;
        item = -1;
        for (std::size_t i = 0; i < levels_[l].items.size(); ++i) {
            const Item& candidate = levels_[l].items[i];
            if (PtInRect(&candidate.rect, local) && (candidate.entry.flags & MF_SEPARATOR) == 0) {
                item = static_cast<int>(i);
            }
        }
        return true;
    }
    return false;
}

void MenuTracker::Light(std::size_t level, int item) {
    Level& lit = levels_[level];
    for (const int changed : {lit.hot, item}) {
        if (changed >= 0) {
            InvalidateRect(lit.hwnd, &lit.items[static_cast<std::size_t>(changed)].rect, FALSE);
        }
    }
    lit.hot = item;
}

void MenuTracker::SetHot(std::size_t level, int item, bool byPointer) {
    Level& lit = levels_[level];
    if (lit.hot == item) {
        return;
    }
    KillTimer(lit.hwnd, kSubMenuTimer);
    if (!byPointer) {
        CloseAbove(level);
    }
    Light(level, item);
    if (item >= 0) {
        const MenuEntry& entry = lit.items[static_cast<std::size_t>(item)].entry;
        const UINT notified = (entry.flags & MF_POPUP) != 0 ? static_cast<UINT>(item) : entry.id;
        Notify(WM_MENUSELECT, MAKEWPARAM(notified, (entry.flags & 0x7FFF) | MF_HILITE),
               reinterpret_cast<LPARAM>(lit.menu));
    }
    if (!byPointer || item == lit.opened) {
        return; // (back on the item whose sub-menu is open: it stays)
    }
    const bool subMenu = item >= 0 && (lit.items[static_cast<std::size_t>(item)].entry.flags & MF_POPUP) != 0;
    if (lit.opened >= 0 || subMenu) {
        if (MenuShowDelay() == 0) {
            Settle(level);
        } else {
            SetTimer(lit.hwnd, kSubMenuTimer, MenuShowDelay(), nullptr);
        }
    }
}

void MenuTracker::Settle(std::size_t level) {
    KillTimer(levels_[level].hwnd, kSubMenuTimer);
    const int hot = levels_[level].hot;
    if (hot >= 0 && hot == levels_[level].opened) {
        return;
    }
    CloseAbove(level);
    OpenSubMenu(level, hot);
}

void MenuTracker::OpenSubMenu(std::size_t level, int item) {
    if (item < 0) {
        return;
    }
    const Item& parent = levels_[level].items[static_cast<std::size_t>(item)];
    if ((parent.entry.flags & MF_POPUP) == 0 || (parent.entry.flags & (MF_GRAYED | MF_DISABLED)) != 0) {
        return;
    }
    const HMENU subMenu = parent.entry.subMenu;
    RECT itemRect = parent.rect;
    MapWindowPoints(levels_[level].hwnd, nullptr, reinterpret_cast<POINT*>(&itemRect), 2);
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(subMenu), MAKELPARAM(item, FALSE));
    levels_[level].opened = item;
    Open(subMenu, POINT{itemRect.right, itemRect.top - kBorder}, &itemRect);
    if (levels_.size() != level + 2) {
        levels_[level].opened = -1; // it could not open
    }
}

void MenuTracker::Reclaim(std::size_t level) {
    for (std::size_t below = 0; below < level; ++below) {
        KillTimer(levels_[below].hwnd, kSubMenuTimer);
        if (levels_[below].hot != levels_[below].opened) {
            Light(below, levels_[below].opened);
        }
    }
}

void MenuTracker::Choose(std::size_t level, int item) {
    if (item < 0) {
        return;
    }
    const Item& chosen = levels_[level].items[static_cast<std::size_t>(item)];
    if (!Selectable(chosen)) {
        return;
    }
    if ((chosen.entry.flags & MF_POPUP) != 0) {
        if (levels_[level].opened != item) {
            SetHot(level, item, false);
            Settle(level);
        }
        if (levels_.size() > level + 1) {
            Step(1);
        }
        return;
    }
    chosen_ = chosen.entry.id;
    loop_.End(0);
}

// The letter after the first single '&' of an item's text, upper-cased ("&&" is a plain '&').
char MenuTracker::Mnemonic(const std::string& text) {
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
    return 0;
}

// A key with an item's letter: the only item with it is chosen (a sub-menu opens); among several
// the light moves to the next of them.
void MenuTracker::ChooseByMnemonic(std::size_t level, char key) {
    std::vector<int> matching;
    const std::vector<Item>& items = levels_[level].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Selectable(items[i]) && Mnemonic(items[i].entry.text) == key) {
            matching.push_back(static_cast<int>(i));
        }
    }
    if (matching.size() == 1) {
        SetHot(level, matching[0], false);
        Choose(level, matching[0]);
    } else if (!matching.empty()) {
        const auto next = std::upper_bound(matching.begin(), matching.end(), levels_[level].hot);
        SetHot(level, next == matching.end() ? matching[0] : *next, false);
    }
}

// Lights the next (or previous) item of the deepest level that is no separator.
void MenuTracker::Step(int direction) {
    const std::size_t level = levels_.size() - 1;
    const int count = static_cast<int>(levels_[level].items.size());
    int item = levels_[level].hot;
    for (int tries = 0; tries < count; ++tries) {
        item = item < 0 ? (direction > 0 ? 0 : count - 1) : (item + direction + count) % count;
        if ((levels_[level].items[static_cast<std::size_t>(item)].entry.flags & MF_SEPARATOR) == 0) {
            SetHot(level, item, false);
            return;
        }
    }
}

bool MenuTracker::PreTranslate(MSG& msg) {
    if (owner_ != nullptr && !IsWindow(owner_)) {
        loop_.End(0);
        return false;
    }
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const std::size_t deepest = levels_.size() - 1;
        const int hot = levels_[deepest].hot;
        switch (msg.wParam) {
        case VK_ESCAPE:
        case VK_LEFT:
            if (deepest > 0) {
                CloseAbove(deepest - 1);
            } else if (msg.wParam == VK_ESCAPE) {
                loop_.End(0);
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
                 (levels_[deepest].items[static_cast<std::size_t>(hot)].entry.flags & MF_POPUP) != 0)) {
                Choose(deepest, hot);
            }
            break;
        case VK_MENU:
            loop_.End(0);
            break;
        default:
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
        if (dc != nullptr && level < levels_.size()) {
            Paint(levels_[level], dc);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kSubMenuTimer && LevelOf(hwnd) < levels_.size()) {
            Settle(LevelOf(hwnd));
        }
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        std::size_t level = 0;
        int item = -1;
        if (At(ScreenPoint(hwnd, lParam), level, item)) {
            Reclaim(level);
            if (item >= 0 || level == levels_.size() - 1) {
                SetHot(level, item, true);
            }
        } else if (levels_.back().hot >= 0) {
            SetHot(levels_.size() - 1, -1, false);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        std::size_t level = 0;
        int item = -1;
        if (!At(ScreenPoint(hwnd, lParam), level, item)) {
            loop_.End(0); // a press outside the menu dismisses it
        } else if (item >= 0 && item == levels_[level].hot) {
            Settle(level); // a press on a sub-menu's item opens it without waiting
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (message == WM_RBUTTONUP && (flags_ & TPM_RIGHTBUTTON) == 0) {
            return 0;
        }
        std::size_t level = 0;
        int item = -1;
        if (At(ScreenPoint(hwnd, lParam), level, item) && item >= 0 &&
            (levels_[level].items[static_cast<std::size_t>(item)].entry.flags & MF_POPUP) == 0) {
            Choose(level, item);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (!ending_ && !levels_.empty() && hwnd == levels_[0].hwnd) {
            loop_.End(0); // another window took the mouse: the menu goes
        }
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform

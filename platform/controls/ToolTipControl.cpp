/*
 * Decides when a tip window appears, where, and with which text. Mouse messages reach Relay either
 * through TTM_RELAYEVENT or from ToolHookProc, which is put in front of the procedure of windows
 * whose tools ask for it. Relay finds the tool under the pointer and starts a timer, Show fetches
 * the text and places the window, and Hide or a second timer takes it away. The current tool index
 * and the shown flag tie these steps together, so code that changes the tool list has to keep the
 * index right and bring the hooks up to date through SyncHooks.
 */
#include "platform/controls/ToolTipControl.h"

#include "platform/base/Gbk.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/ToolTipTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

// Both timers run on the tip window and are told apart by wParam in WM_TIMER. Setting one again
// under the same number restarts it.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// Milliseconds. The other two delays derive from it: 5000 until the tip goes away and 100 when
// moving on from a shown tip.
constexpr int kDefaultInitial = 500;
constexpr int kPadding = 3;
constexpr int kCursorGap = 20;
// The window property under which a watched window holds its ToolHook.
constexpr const char* kToolHookProp = "ZbToolTipHook";

// A tool window that tips watch (TTF_SUBCLASS): the procedure it had, and the tips that watch it.
struct ToolHook {
    WNDPROC super = nullptr;
    std::vector<HWND> tips;
};

LRESULT CALLBACK ToolHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

bool IsMouseMessage(UINT message) {
    // WM_MOUSELEAVE lies outside the WM_MOUSEFIRST to WM_MOUSELAST range and needs its own test.
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE;
}

// A window has one ToolHook however many tips watch it, so its procedure is replaced only once.
// Calling this again for the same pair changes nothing, which SyncHooks relies on.
void Hook(HWND window, HWND tip) {
    auto* hook = static_cast<ToolHook*>(::GetProp(window, kToolHookProp));
    // A hook that Unhook had to leave in place is found here and used again.
    if (hook == nullptr) {
        hook = new ToolHook;
        hook->super = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolHookProc)));
        ::SetProp(window, kToolHookProp, hook);
    }
    if (std::find(hook->tips.begin(), hook->tips.end(), tip) == hook->tips.end()) {
        hook->tips.push_back(tip);
    }
}

// The hook goes with its last tip, unless the window was subclassed again after it: then it stays,
// passing everything on, until the window is gone.
void Unhook(HWND window, HWND tip) {
    auto* hook = static_cast<ToolHook*>(::GetProp(window, kToolHookProp));
    if (hook == nullptr) {
        return;
    }
    // The tip is taken out even when the hook stays, so no more messages go to it.
    hook->tips.erase(std::remove(hook->tips.begin(), hook->tips.end(), tip), hook->tips.end());
    // Putting the old procedure back while another one sits in front would cut that one out of the
    // chain.
    if (hook->tips.empty() &&
        ::GetWindowLongPtr(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ToolHookProc)) {
        ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->super));
        ::RemoveProp(window, kToolHookProp);
        delete hook;
    }
}

// The state of one tip window. m_current says which tool the pointer is on, and m_shown whether
// the tip is visible; they are separate, since a tip can be waiting, timed out or clicked away
// while the pointer is still on its tool.
class ToolTip {
public:
    explicit ToolTip(HWND hWnd) : m_hWnd(hWnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A mouse message of a window it watches, as if relayed.
    void Watched(const MSG& message) { Relay(message, true); }
    // A window it watches is being destroyed.
    void WatchedGone(HWND window);

private:
    struct Tool {
        UINT flags = 0;
        // The owner window, which gets the notifications and whose client coordinates rect uses.
        HWND hwnd = nullptr;
        // With TTF_IDISHWND this is a window handle, and that whole window is the tool.
        UINT_PTR id = 0;
        RECT rect{};
        std::string text;
        // The text is not stored but asked of the owner each time it is needed.
        bool callback = false;
        LPARAM lParam = 0;
    };

    int Find(const TOOLINFO& info) const;
    void Store(Tool& tool, const TOOLINFO& info);
    int ToolAt(const MSG& message) const;
    void Relay(const MSG& message, bool watched = false);
    void SyncHooks();
    void Show();
    void Hide();
    std::string TextOf(const Tool& tool) const;
    void SetDelay(int kind, int milliseconds);
    void Paint();

    HWND m_hWnd;
    std::vector<Tool> m_tools;
    bool m_active = true;
    int m_initial = kDefaultInitial;
    int m_autoPop = kDefaultInitial * 10;
    int m_reshow = kDefaultInitial / 5;
    // Zero or less keeps the tip on one line; a positive value is the width at which it wraps.
    int m_maxWidth = -1;
    COLORREF m_background = ::GetSysColor(COLOR_INFOBK);
    COLORREF m_text = ::GetSysColor(COLOR_INFOTEXT);
    int m_current = -1; // the tool under the mouse
    bool m_shown = false;
    // Screen position of the last mouse move, where Show puts the tip.
    POINT m_cursor{};
    std::vector<HWND> m_hooked; // the windows this tip watches itself
};

// Each tool with TTF_SUBCLASS has its window (the tool itself with TTF_IDISHWND) watched, when that
// window is of the tip's own thread: its messages then reach the tip's state without a lock.
void ToolTip::SyncHooks() {
    // The list is built anew from all tools and compared with m_hooked. With A and B hooked and B
    // and C wanted, A is unhooked, B is left as it is and C is hooked.
    std::vector<HWND> wanted;
    for (const Tool& tool : m_tools) {
        const HWND window = (tool.flags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
        if ((tool.flags & TTF_SUBCLASS) != 0 && ::IsWindow(window) &&
            ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId() &&
            std::find(wanted.begin(), wanted.end(), window) == wanted.end()) {
            wanted.push_back(window);
        }
    }
    for (const HWND window : m_hooked) {
        if (std::find(wanted.begin(), wanted.end(), window) == wanted.end()) {
            Unhook(window, m_hWnd);
        }
    }
    for (const HWND window : wanted) {
        Hook(window, m_hWnd);
    }
    m_hooked = std::move(wanted);
}

void ToolTip::WatchedGone(HWND window) {
    // ToolHookProc removes the hook itself, so only the handle is forgotten here; the tool stays
    // in m_tools.
    m_hooked.erase(std::remove(m_hooked.begin(), m_hooked.end(), window), m_hooked.end());
    // A made-up WM_MOUSELEAVE lets ToolAt tell whether the current tool belongs to the window that
    // is going.
    if (m_current >= 0 && ToolAt(MSG{window, WM_MOUSELEAVE, 0, 0, 0, {}}) == m_current) {
        Hide();
        m_current = -1;
    }
}

LRESULT CALLBACK ToolHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* hook = static_cast<ToolHook*>(::GetProp(hwnd, kToolHookProp));
    if (hook == nullptr) {
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Copied because the hook can be deleted, by Unhook during the calls or further down, before
    // the last line needs it.
    const WNDPROC super = hook->super;
    const std::vector<HWND> tips = hook->tips; // a tip may stop watching meanwhile
    if (IsMouseMessage(message) || message == WM_NCDESTROY) {
        const MSG msg{hwnd, message, wParam, lParam, 0, {}};
        for (const HWND tip : tips) {
            // A tip in the copied list can have been destroyed by now, so the handle and its class
            // are checked before its state is looked up.
            ToolTip* state = ::IsWindow(tip) && HasWindowClass(tip, TOOLTIPS_CLASS)
                                 ? FindControlState<ToolTip>(tip)
                                 : nullptr;
            if (state != nullptr) {
                message == WM_NCDESTROY ? state->WatchedGone(hwnd) : state->Watched(msg);
            }
        }
    }
    // WM_NCDESTROY is the last message a window gets, so the hook is freed here whatever tips are
    // left, and the message still goes on to the old procedure.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        delete static_cast<ToolHook*>(::RemoveProp(hwnd, kToolHookProp));
    }
    return ::CallWindowProc(super, hwnd, message, wParam, lParam);
}

// A tool is known by its owner and id together; the same id under two owners makes two tools.
int ToolTip::Find(const TOOLINFO& info) const {
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        if (m_tools[i].hwnd == info.hwnd && m_tools[i].id == info.uId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Overwrites the whole record, so a caller that wants to keep a field has to save it first.
void ToolTip::Store(Tool& tool, const TOOLINFO& info) {
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    tool.lParam = info.lParam;
    // Tested before the pointer check: LPSTR_TEXTCALLBACK is -1 cast to a pointer, which is above
    // 0xFFFF and would be read as a text address.
    tool.callback = info.lpszText == LPSTR_TEXTCALLBACK;
    if (tool.callback) {
        tool.text.clear();
    } else if (info.lpszText != nullptr && reinterpret_cast<ULONG_PTR>(info.lpszText) > 0xFFFF) {
        tool.text = info.lpszText;
    } else if (info.lpszText != nullptr) {
        // A string-table number in place of the text.
        tool.text =
            user::FindString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText))).value_or("");
    } else {
        tool.text.clear();
    }
}

// The tool under the pointer; for WM_MOUSELEAVE, the current tool when it is of that window.
int ToolTip::ToolAt(const MSG& message) const {
    // The first match in the order of adding wins where tools overlap.
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& tool = m_tools[i];
        if (tool.flags & TTF_IDISHWND) {
            // Holds for WM_MOUSELEAVE too, so the result need not be the current tool; callers
            // compare it with m_current.
            if (reinterpret_cast<HWND>(tool.id) == message.hwnd) {
                return static_cast<int>(i);
            }
        } else if (message.message == WM_MOUSELEAVE) {
            if (tool.hwnd == message.hwnd && static_cast<int>(i) == m_current) {
                return m_current;
            }
        } else if (tool.hwnd == message.hwnd) {
            // Client coordinates of the message's window, which is the tool's owner here, so they
            // compare directly with rect.
            const POINT p{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            if (::PtInRect(&tool.rect, p)) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// The pointer over the tools: entering one starts the delay, leaving it or a button hides the tip.
void ToolTip::Relay(const MSG& message, bool watched) {
    switch (message.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // m_current is kept, so further moves inside the same tool do not bring the tip back; the
        // pointer has to leave first.
        Hide();
        return;
    case WM_MOUSELEAVE:
        if (m_current >= 0 && ToolAt(message) == m_current) {
            Hide();
            m_current = -1;
        }
        return;
    case WM_MOUSEMOVE:
        break;
    default:
        return;
    }
    POINT screen{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    ::ClientToScreen(message.hwnd, &screen);
    // Updated even when the tool stays the same, so a tip that is still waiting appears where the
    // pointer has got to.
    m_cursor = screen;
    const int tool = ToolAt(message);
    // Moving about inside one tool neither restarts the delay nor reopens a tip that has timed
    // out.
    if (tool == m_current) {
        return;
    }
    // Read before Hide clears it; it chooses the delay below, 100 instead of 500 with the
    // defaults.
    const bool wasShown = m_shown;
    Hide();
    m_current = tool;
    if (tool < 0 || !m_active) {
        return;
    }
    // Leave tracking ends once it has reported, so it is requested again each time a tool is
    // entered.
    if (watched) {
        // The window tells when the pointer leaves it.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, message.hwnd, 0};
        ::TrackMouseEvent(&track);
    }
    // Moving from one shown tip to the next takes the shorter reshow delay.
    const int delay = wasShown ? m_reshow : m_initial;
    if (delay <= 0) {
        Show();
    } else {
        ::SetTimer(m_hWnd, kShowTimer, static_cast<UINT>(delay), nullptr);
    }
}

// For a callback tool the owner is asked with TTN_GETDISPINFO and may answer with a text pointer,
// a string-table number or by filling szText. With no owner or no answer the zeroed record gives
// an empty text, and Show then displays nothing.
std::string ToolTip::TextOf(const Tool& tool) const {
    if (!tool.callback) {
        return tool.text;
    }
    NMTTDISPINFO info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_GETDISPINFO;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    const HWND asked = tool.hwnd;
    if (asked != nullptr) {
        ::SendMessage(asked, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    }
    if (info.lpszText != nullptr && reinterpret_cast<ULONG_PTR>(info.lpszText) > 0xFFFF) {
        return info.lpszText;
    }
    if (info.lpszText != nullptr) {
        return user::FindString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText))).value_or("");
    }
    // The owner may have filled the buffer to its last byte, so the end is set before it is read
    // as a string.
    info.szText[sizeof info.szText - 1] = '\0';
    return info.szText;
}

// Runs when the delay is over, and again to refresh a visible tip. A window timer repeats until it
// is killed, so the show timer is stopped first.
void ToolTip::Show() {
    ::KillTimer(m_hWnd, kShowTimer);
    if (m_current < 0 || m_current >= static_cast<int>(m_tools.size()) || !m_active) {
        return;
    }
    const std::string text = TextOf(m_tools[static_cast<std::size_t>(m_current)]);
    if (text.empty()) {
        return;
    }
    ::SetWindowText(m_hWnd, text.c_str());
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    // Measured with the same font and wrapping as in Paint, or the text would not fit the window.
    // The 10000 is only room for a single line; DT_CALCRECT brings the right side back to the
    // text.
    RECT measure{0, 0, m_maxWidth > 0 ? m_maxWidth : 10000, 0};
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measure,
               DT_CALCRECT | DT_NOPREFIX | (m_maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // Below the cursor, kept on the screen: a tool at the screen's right edge has its tip moved
    // left, one at the bottom has it above the cursor.
    const int width = measure.right + 2 * kPadding;
    const int height = measure.bottom + 2 * kPadding;
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // On a 1920 by 1080 screen with the cursor at (1900, 1070), a tip of 126 by 19 would end at
    // 2026 and 1109. So x becomes 1920 - 126 = 1794 and y becomes 1070 - 19 - 2 = 1049.
    int x = m_cursor.x;
    int y = m_cursor.y + kCursorGap;
    if (screenWidth > 0 && x + width > screenWidth) {
        x = std::max(0, screenWidth - width);
    }
    if (screenHeight > 0 && y + height > screenHeight) {
        y = std::max(0, m_cursor.y - height - 2);
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_shown = true;
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = m_tools[static_cast<std::size_t>(m_current)].id;
    header.code = TTN_SHOW;
    if (const HWND owner = m_tools[static_cast<std::size_t>(m_current)].hwnd) {
        ::SendMessage(owner, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    // With a delay of zero the tip stays until something hides it. Showing it again starts the
    // time afresh.
    if (m_autoPop > 0) {
        ::SetTimer(m_hWnd, kPopTimer, static_cast<UINT>(m_autoPop), nullptr);
    }
}

// Also cancels a tip that is still waiting. m_current is left alone; callers that mean the pointer
// has left the tool reset it themselves.
void ToolTip::Hide() {
    ::KillTimer(m_hWnd, kShowTimer);
    ::KillTimer(m_hWnd, kPopTimer);
    if (m_shown) {
        m_shown = false;
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

void ToolTip::SetDelay(int kind, int milliseconds) {
    const int ms = milliseconds < 0 ? kDefaultInitial : milliseconds;
    switch (kind) {
    // 200 gives 200, 2000 and 40; a negative value gives the defaults 500, 5000 and 100.
    case TTDT_AUTOMATIC:
        m_initial = ms;
        m_autoPop = ms * 10;
        m_reshow = ms / 5;
        break;
    case TTDT_INITIAL:
        m_initial = milliseconds < 0 ? kDefaultInitial : ms;
        break;
    case TTDT_AUTOPOP:
        // Derived from the initial delay of this moment; a later TTDT_INITIAL does not change it.
        m_autoPop = milliseconds < 0 ? m_initial * 10 : ms;
        break;
    case TTDT_RESHOW:
        m_reshow = milliseconds < 0 ? m_initial / 5 : ms;
        break;
    default:
        break;
    }
}

void ToolTip::Paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc != nullptr) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        FillSolid(dc, client, m_background);
        ::FrameRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        // The text is the window text set by Show, cut to 1023 bytes here.
        char text[1024] = {};
        ::GetWindowText(m_hWnd, text, sizeof text);
        const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_text);
        RECT inside = client;
        ::InflateRect(&inside, -kPadding, -kPadding);
        ::DrawText(dc, text, -1, &inside, DT_NOPREFIX | (m_maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
        ::SelectObject(dc, old);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT ToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto* info = reinterpret_cast<TOOLINFO*>(lParam);
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_DESTROY:
        // Takes this tip out of the windows it watches while its handle is still valid.
        for (const HWND window : m_hooked) {
            Unhook(window, m_hWnd);
        }
        m_hooked.clear();
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    case WM_NCHITTEST:
        // Lets the mouse through to a window of the same thread below, so the tip does not take
        // the moves from its own tool.
        return HTTRANSPARENT;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            Show();
        } else if (wParam == kPopTimer) {
            Hide();
        }
        return 0;
    case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active) {
            Hide();
        }
        return 0;
    case TTM_SETDELAYTIME:
        // The low word is taken as signed, so 0xFFFF arrives as -1 and asks for the default; the
        // longest delay is 32767.
        SetDelay(static_cast<int>(wParam), static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
        return 0;
    case TTM_GETDELAYTIME:
        return wParam == TTDT_AUTOPOP ? m_autoPop : wParam == TTDT_RESHOW ? m_reshow : m_initial;
    case TTM_ADDTOOL: {
        if (info == nullptr) {
            return FALSE;
        }
        // Adding the same owner and id again replaces the tool instead of making a second one.
        const int existing = Find(*info);
        Tool& tool = existing >= 0 ? m_tools[static_cast<std::size_t>(existing)] : m_tools.emplace_back();
        Store(tool, *info);
        SyncHooks();
        return TRUE;
    }
    case TTM_DELTOOL: {
        const int index = info != nullptr ? Find(*info) : -1;
        if (index >= 0) {
            if (index == m_current) {
                Hide();
                m_current = -1;
            } else if (index < m_current) {
                // Keeps the index on the same tool: with 3 current, deleting 1 makes it 2.
                --m_current;
            }
            m_tools.erase(m_tools.begin() + index);
            // After the erase, so a window is let go when no remaining tool needs it watched.
            SyncHooks();
        }
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        const int index = info != nullptr ? Find(*info) : -1;
        if (index >= 0) {
            // The hooks depend on flags, owner and id, not on the rectangle, so they need no
            // update.
            m_tools[static_cast<std::size_t>(index)].rect = info->rect;
        }
        return 0;
    }
    case TTM_SETTOOLINFO: {
        const int index = info != nullptr ? Find(*info) : -1;
        if (index >= 0) {
            Store(m_tools[static_cast<std::size_t>(index)], *info);
            SyncHooks();
        }
        return 0;
    }
    case TTM_GETTOOLINFO: {
        const int index = info != nullptr ? Find(*info) : -1;
        if (index < 0) {
            return FALSE;
        }
        const Tool& tool = m_tools[static_cast<std::size_t>(index)];
        info->uFlags = tool.flags;
        info->rect = tool.rect;
        info->lParam = tool.lParam;
        // A callback tool has no stored text and gives an empty one here, while TTM_GETTEXT asks
        // its owner.
        if (info->lpszText != nullptr && info->lpszText != LPSTR_TEXTCALLBACK) {
            // The caller's buffer holds at least 80 bytes, as the control's own text buffer does.
            CopyGbk(info->lpszText, 80, tool.text);
        }
        return TRUE;
    }
    case TTM_UPDATETIPTEXT: {
        const int index = info != nullptr ? Find(*info) : -1;
        if (index >= 0) {
            Tool& tool = m_tools[static_cast<std::size_t>(index)];
            // Saved across Store, which would replace them with the caller's values. As flags,
            // owner and id stay the same, the hooks still fit.
            const RECT rect = tool.rect;
            const UINT flags = tool.flags;
            Store(tool, *info);
            tool.rect = rect;
            tool.flags = flags;
            if (index == m_current && m_shown) {
                Show();
            }
        }
        return 0;
    }
    case TTM_GETTEXT: {
        const int index = info != nullptr ? Find(*info) : -1;
        if (index >= 0 && info->lpszText != nullptr) {
            // wParam is the size of the caller's buffer; zero stands for 80.
            const std::size_t size = wParam != 0 ? static_cast<std::size_t>(wParam) : 80;
            CopyGbk(info->lpszText, size, TextOf(m_tools[static_cast<std::size_t>(index)]));
        }
        return 0;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
    case TTM_RELAYEVENT:
        if (lParam != 0) {
            // Relayed as not watched, so no leave tracking is requested for the window.
            Relay(*reinterpret_cast<const MSG*>(lParam));
        }
        return 0;
    case TTM_POP:
        Hide();
        return 0;
    case TTM_UPDATE:
        if (m_shown) {
            Show();
        }
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int previous = m_maxWidth;
        // Takes effect in the measuring at the next Show; a visible tip is not resized by this.
        m_maxWidth = static_cast<int>(lParam);
        return previous;
    }
    case TTM_SETTIPBKCOLOR:
        m_background = static_cast<COLORREF>(wParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        m_text = static_cast<COLORREF>(wParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ToolTipWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<ToolTip>(hWnd, message, wParam, lParam);
}

} // namespace platform

/*
 * Holds what control window procedures share: messages to the parent, colour and font queries,
 * frame drawing, and the registration of the control classes. It also keeps the count behind the
 * cached state lookup, which is raised when a state is made or dropped. EnsureControlClasses has
 * to run before a window of one of these classes is created, since it ties each class name to its
 * procedure.
 */
#include "platform/controls/ControlWindow.h"

#include "platform/controls/ButtonControl.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/HeaderControl.h"
#include "platform/controls/HeaderTypes.h"
#include "platform/controls/HotKeyControl.h"
#include "platform/controls/HotKeyTypes.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ListViewControl.h"
#include "platform/controls/ProgressControl.h"
#include "platform/controls/ProgressTypes.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/StaticControl.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TabTypes.h"
#include "platform/controls/ToolTipControl.h"
#include "platform/controls/ToolTipTypes.h"
#include "platform/controls/TreeViewControl.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Frame.h"
#include "platform/user/NonClientPaint.h"
#include "platform/user/User.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace platform {

// The id goes in the low word and the code in the high word: id 1001 with code 1 gives 0x000103E9.
// A control without a parent stays silent.
void NotifyParent(HWND control, UINT code) {
    const HWND parent = ::GetParent(control);
    if (parent != nullptr) {
        ::SendMessage(parent, WM_COMMAND, MAKELONG(static_cast<UINT>(::GetDlgCtrlID(control)), code),
                      reinterpret_cast<LPARAM>(control));
    }
}

// `header` may be the first member of a larger structure: only its address is sent, so the parent
// can read the fields behind it and write answers there. Without a parent the answer is 0, but the
// header is still filled in.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
    int id = 0;
    const HWND parent = platform::user::ParentAndId(control, &id);
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(id);
    header.code = code;
    return parent == nullptr
               ? 0
               : ::SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

HBRUSH AskControlColors(HWND control, HWND part, HDC dc, UINT message) {
    // Edits and lists default to the window colour, other controls to the button face. The
    // defaults go into the device before the message so that colours the parent sets override
    // them.
    const int background =
        message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
    ::SetTextColor(dc, ::GetSysColor(::IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    ::SetBkColor(dc, ::GetSysColor(background));
    const HWND parent = ::GetParent(control);
    const LRESULT answer = parent == nullptr ? 0
                                             : ::SendMessage(parent, message, reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(part));
    return answer != 0 ? reinterpret_cast<HBRUSH>(answer) : ::GetSysColorBrush(background);
}

int FontHeight(HWND window, HFONT font) {
    const HDC dc = ::GetDC(window);
    // The font has to be selected before measuring, as GetTextMetrics describes the device's
    // current font. The old one goes back before the device is released.
    const HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return metrics.tmHeight;
}

void PaintControlFrame(HWND control) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtr(control, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtr(control, GWL_EXSTYLE));
    const RECT insets = platform::user::FrameInsets(style, exStyle);
    if (insets.left == 0 && insets.top == 0) {
        return;
    }
    RECT window{};
    ::GetWindowRect(control, &window);
    // A window device has its origin at the window's own top-left corner, so the screen rectangle
    // is moved there: 100,50,300,80 becomes 0,0,200,30.
    RECT frame{0, 0, window.right - window.left, window.bottom - window.top};
    const HDC dc = ::GetWindowDC(control);
    platform::user::DrawFrameEdges(dc, frame, style, exStyle);
    ::ReleaseDC(control, dc);
}

// ExtTextOut with ETO_OPAQUE and no characters fills the rectangle with the background colour, so
// no brush has to be made or deleted.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    const COLORREF old = ::SetBkColor(dc, color);
    ::ExtTextOut(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

namespace {
// Starts at 1 while an empty cache entry holds generation 0, so a thread's first lookup never
// matches an entry that was not filled.
std::atomic<std::uint64_t> g_controlStateGeneration{1};
} // namespace

std::uint64_t ControlStateGeneration() {
    return g_controlStateGeneration.load(std::memory_order_acquire);
}

// Raising the count makes the cached lookups of all threads stale at once. That matters when a
// state is deleted or a window handle is used again, as the cached pointer would otherwise still
// be returned.
void ChangeControlStateGeneration() {
    g_controlStateGeneration.fetch_add(1, std::memory_order_acq_rel);
}

bool HasWindowClass(HWND hWnd, const char* className) {
    // The comparison is case-sensitive, and a null window or a failed GetClassName counts as no
    // match.
    char name[64] = {};
    return hWnd != nullptr && ::GetClassName(hWnd, name, sizeof name) != 0 &&
           std::strcmp(name, className) == 0;
}

void EnsureControlClasses() {
    static std::once_flag once;
    // call_once lets several threads ask at the same time: one registers, and the others wait
    // until it has finished.
    std::call_once(once, [] {
        const struct {
            const char* name;
            WNDPROC proc;
        } classes[] = {{"Button", &ButtonWindowProc},
                       {"ComboBox", &ComboBoxWindowProc},
                       {"Edit", &EditWindowProc},
                       {"Static", &StaticWindowProc},
                       {WC_LISTVIEW, &ListViewWindowProc},
                       {WC_TREEVIEW, &TreeViewWindowProc},
                       {WC_TABCONTROL, &TabWindowProc},
                       {PROGRESS_CLASS, &ProgressWindowProc},
                       {"ScrollBar", &ScrollBarWindowProc},
                       {TOOLTIPS_CLASS, &ToolTipWindowProc},
                       {HOTKEY_CLASS, &HotKeyWindowProc},
                       {"ListBox", &ListBoxWindowProc},
                       {kComboListClass, &ListBoxWindowProc},
                       {WC_HEADER, &HeaderWindowProc}};
        for (const auto& c : classes) {
            WNDCLASS wc{};
            // CS_DBLCLKS makes windows of these classes receive double-click messages, and
            // CS_GLOBALCLASS makes the classes available to every module in the process. The
            // zeroed rest leaves them without a background brush.
            wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
            wc.lpfnWndProc = c.proc;
            wc.lpszClassName = c.name;
            ::RegisterClass(&wc);
        }
    });
}

} // namespace platform

/*
 * Wraps a child window in a frame and an inner view, so that its own scroll bars are clipped away
 * and two skinned bars stand in for them. SkinWindow builds the windows, moves the target into the
 * view and subclasses it. TargetProc then passes messages on to the old procedure and has the bars
 * refreshed afterwards; when the target gains or loses a bar, a posted message leads to LayOut.
 * Frame and target can go in either order, and the shared TargetHook tells the one left that the
 * other is gone.
 */
#include "platform/skin/SkinScrollWnd.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr const char* kViewClass = "SkinScrollView";
// A window procedure is given only the handle, so TargetProc finds its hook through this window
// property.
constexpr const char* kHookProp = "SkinScrollHook";
// Posted to the frame itself: lay out after the target's message.
constexpr UINT kLayOutMessage = WM_USER + 1;

bool IsParentBound(UINT message) {
    return message == WM_NOTIFY || message == WM_COMMAND || message == WM_DRAWITEM ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// The inner view: a plain window that cuts off the target's own bars. What the target sends its
// parent goes on to the frame's parent, whose object reflects it to the target's as before.
LRESULT CALLBACK ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        // The old parent finds the control by its id among its own children: reflect it here.
        CWnd* control = CWnd::FromHandlePermanent(::GetDlgItem(hwnd, static_cast<int>(wParam)));
        LRESULT result = 0;
        if (control != nullptr && control->OnChildNotify(message, wParam, lParam, &result)) {
            return result;
        }
    }
    if (IsParentBound(message) || message == WM_MEASUREITEM) {
        // The view's parent is the frame, and the frame's parent is the window the target belonged
        // to before.
        const HWND owner = ::GetParent(::GetParent(hwnd));
        return owner != nullptr ? ::SendMessage(owner, message, wParam, lParam) : 0;
    }
    if (message == WM_ERASEBKGND) {
        return 1; // the target covers the view
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

LPCSTR ViewClass() {
    // The static's initialiser registers the class on the first call only.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &ViewProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kViewClass;
        return ::RegisterClass(&wc) != 0;
    }();
    (void)registered;
    return kViewClass;
}

} // namespace

// The target's procedure before the frame's, and the frame that follows it (null once the frame
// is gone while a later subclass keeps this hook in the target's chain).
struct CSkinScrollWnd::TargetHook {
    // SkinWindow allocates the hook. Unhook deletes it when it can restore the old procedure;
    // otherwise TargetProc does so at WM_NCDESTROY.
    WNDPROC super = nullptr;
    CSkinScrollWnd* frame = nullptr;
};

CSkinScrollWnd::~CSkinScrollWnd() {
    // Unhooking comes first because the target, now a descendant, is destroyed along with the
    // frame, and its last messages must not be reported to a frame being torn down.
    Unhook();
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CSkinScrollWnd::SkinWindow(CWnd* target, LPCSTR picturePath) {
    // A frame serves one target at a time, and that target must be a child window, since the frame
    // takes its place within the parent.
    if (m_hWnd != nullptr || target == nullptr || target->m_hWnd == nullptr ||
        (target->GetStyle() & WS_CHILD) == 0 || ::GetParent(target->m_hWnd) == nullptr) {
        return FALSE;
    }
    const HWND parent = ::GetParent(target->m_hWnd);
    RECT place{};
    ::GetWindowRect(target->m_hWnd, &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    // The frame takes over the target's visibility. A hidden target is made visible inside its
    // hidden frame, so from then on showing the frame is enough.
    const bool visible = (target->GetStyle() & WS_VISIBLE) != 0;
    if (picturePath != nullptr) {
        m_Picture.LoadImage(picturePath);
    }
    const LPCSTR frameClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, frameClass, "", WS_CHILD | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0), place.left,
                  place.top, place.right - place.left, place.bottom - place.top, parent, nullptr)) {
        return FALSE;
    }
    ::SetWindowPos(m_hWnd, target->m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_hView = ::CreateWindowEx(0, ViewClass(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                               m_hWnd, nullptr, nullptr, nullptr);
    m_hTarget = target->m_hWnd;
    if (m_hView == nullptr || !m_VertBar.Create(SB_VERT, this, m_hTarget, &m_Picture) ||
        !m_HorzBar.Create(SB_HORZ, this, m_hTarget, &m_Picture)) {
        // The target has been neither moved nor hooked yet, so destroying the frame leaves it
        // where it was.
        m_hTarget = nullptr;
        DestroyWindow();
        return FALSE;
    }
    ::SetParent(m_hTarget, m_hView);
    ::SetWindowPos(m_hTarget, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (visible ? 0 : SWP_SHOWWINDOW));
    // The hook is made before the procedures are swapped, because the swap returns the old
    // procedure that the hook has to hold.
    m_pHook = new TargetHook{nullptr, this};
    m_pHook->super = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(m_hTarget, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSkinScrollWnd::TargetProc)));
    ::SetProp(m_hTarget, kHookProp, m_pHook);
    LayOut();
    return TRUE;
}

void CSkinScrollWnd::Unhook() {
    if (m_pHook == nullptr) {
        return;
    }
    // If the hook has to stay in the chain, the null frame tells TargetProc to pass messages on
    // and do nothing more.
    m_pHook->frame = nullptr;
    // The old procedure can be put back only while TargetProc is the outermost one. A later
    // subclass would be cut out of the chain by the restore.
    if (::IsWindow(m_hTarget) && ::GetWindowLongPtr(m_hTarget, GWLP_WNDPROC) ==
                                     reinterpret_cast<LONG_PTR>(&CSkinScrollWnd::TargetProc)) {
        ::SetWindowLongPtr(m_hTarget, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pHook->super));
        ::RemoveProp(m_hTarget, kHookProp);
        delete m_pHook;
    }
    // Otherwise the hook stays in the chain, passing everything on, until the target is gone.
    m_pHook = nullptr;
    m_hTarget = nullptr;
}

LRESULT CALLBACK CSkinScrollWnd::TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* hook = static_cast<TargetHook*>(::GetProp(hwnd, kHookProp));
    if (hook == nullptr) {
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Copied out because the WM_NCDESTROY branch deletes the hook before it calls the old
    // procedure.
    const WNDPROC super = hook->super;
    // This is the last message a window receives. Clearing the frame's pointers makes a later
    // Unhook return at once.
    if (message == WM_NCDESTROY) {
        ::RemoveProp(hwnd, kHookProp);
        if (hook->frame != nullptr) {
            hook->frame->m_pHook = nullptr;
            hook->frame->m_hTarget = nullptr;
        }
        delete hook;
        return ::CallWindowProc(super, hwnd, message, wParam, lParam);
    }
    if (message == WM_NCPAINT && hook->frame != nullptr && hook->frame->m_bLayOutPosted) {
        return 0; // its own bars, about to move out of sight: not drawn over the view meanwhile
    }
    const LRESULT result = ::CallWindowProc(super, hwnd, message, wParam, lParam);
    // The bars are compared only after the old procedure has run, so they pick up whatever the
    // message changed.
    if (hook->frame != nullptr) {
        hook->frame->TargetChanged();
    }
    return result;
}

DWORD CSkinScrollWnd::BarStyle() const {
    // The system sets and clears these style bits as it shows and hides the window's bars, so they
    // tell which skinned bars are needed.
    return m_hTarget != nullptr
               ? static_cast<DWORD>(::GetWindowLong(m_hTarget, GWL_STYLE)) & (WS_VSCROLL | WS_HSCROLL)
               : 0;
}

void CSkinScrollWnd::TargetChanged() {
    m_VertBar.Refresh();
    m_HorzBar.Refresh();
    // The layout is posted because resizing the target from within its own message would re-enter
    // it. The flag keeps a burst of messages from queueing more than one.
    if (BarStyle() != m_dwLaidOutStyle && !m_bLayOutPosted && m_hWnd != nullptr) {
        m_bLayOutPosted = true;
        PostMessage(kLayOutMessage);
    }
}

LRESULT CSkinScrollWnd::OnLayOut(WPARAM, LPARAM) {
    // Lowered before LayOut, so that the target's non-client painting is let through again and
    // another style change can post anew.
    m_bLayOutPosted = false;
    // A resize or UpdateScrollBars may have laid everything out since the message was posted.
    if (BarStyle() != m_dwLaidOutStyle) {
        LayOut();
    }
    return 0;
}

void CSkinScrollWnd::LayOut() {
    if (m_hWnd == nullptr || m_hTarget == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(&client);
    const DWORD bars = BarStyle();
    // Recorded before the windows move: resizing the target can make it add or drop a bar, and
    // TargetChanged then notices the difference and posts another layout.
    m_dwLaidOutStyle = bars;
    const bool vertical = (bars & WS_VSCROLL) != 0;
    const bool horizontal = (bars & WS_HSCROLL) != 0;
    const int thickness = m_VertBar.GetThickness();
    // A client of 200 by 150 with both bars 16 thick leaves a view of 184 by 134. If the system's
    // bars are 17, the target becomes 201 by 151 and its own bars fall outside the view. The lower
    // limit of 0 covers frames smaller than a bar.
    const int viewWidth = std::max<int>(client.right - (vertical ? thickness : 0), 0);
    const int viewHeight = std::max<int>(client.bottom - (horizontal ? thickness : 0), 0);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    ::SetWindowPos(m_hView, nullptr, 0, 0, viewWidth, viewHeight, flags);
    // The target's own bars lie just past the view's edges.
    ::SetWindowPos(m_hTarget, nullptr, 0, 0, viewWidth + (vertical ? ::GetSystemMetrics(SM_CXVSCROLL) : 0),
                   viewHeight + (horizontal ? ::GetSystemMetrics(SM_CYHSCROLL) : 0), flags);
    ::SetWindowPos(m_VertBar.m_hWnd, nullptr, viewWidth, 0, thickness, viewHeight,
                   flags | (vertical ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    ::SetWindowPos(m_HorzBar.m_hWnd, nullptr, 0, viewHeight, viewWidth, thickness,
                   flags | (horizontal ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    m_VertBar.Refresh();
    m_HorzBar.Refresh();
    Invalidate(FALSE);
}

void CSkinScrollWnd::UpdateScrollBars() {
    if (m_hWnd == nullptr) {
        return;
    }
    // Here the layout is done at once instead of being posted.
    if (BarStyle() != m_dwLaidOutStyle) {
        LayOut();
    }
    for (CSkinScrollBar* bar : {&m_VertBar, &m_HorzBar}) {
        bar->Refresh();
        // Refresh repaints only for changed scroll values, while the look also depends on whether
        // the target is enabled, so this repaint is unconditional.
        bar->Invalidate(FALSE);
    }
}

void CSkinScrollWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // While the frame is being created there is no target yet, and LayOut returns without doing
    // anything.
    LayOut();
}

BOOL CSkinScrollWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CSkinScrollWnd::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    // The square where the two bars meet belongs to neither of them, so the frame paints it
    // itself, and it exists only when both are laid out.
    if (dc != nullptr && m_dwLaidOutStyle == (WS_VSCROLL | WS_HSCROLL)) {
        RECT client{};
        GetClientRect(&client);
        const int thickness = m_VertBar.GetThickness();
        const RECT corner{client.right - thickness, client.bottom - thickness, client.right, client.bottom};
        if (CSkinScrollBar::HasCells(&m_Picture)) {
            CSkinScrollBar::DrawCell(dc, m_Picture, CSkinScrollBar::kTrackV, CSkinScrollBar::kNormal, corner,
                                     true);
        } else {
            ::FillRect(dc, &corner, ::GetSysColorBrush(COLOR_BTNFACE));
        }
    }
    ::EndPaint(m_hWnd, &paint);
}

BEGIN_MESSAGE_MAP(CSkinScrollWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(kLayOutMessage, &CSkinScrollWnd::OnLayOut)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinScrollWnd, CWnd)

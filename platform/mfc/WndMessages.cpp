// CWnd's handlers of the standard messages and the unpacking of their parameters.
#include "platform/mfc/Wnd.h"

namespace {

// Window and mouse positions can be negative, for instance on a monitor left of the primary one,
// so CPoint unpacks them here rather than LOWORD and HIWORD, which would turn -1 into 65535.
CPoint PointOf(LPARAM lParam) {
    return CPoint(lParam);
}

UINT RepeatCount(LPARAM lParam) {
    return LOWORD(static_cast<DWORD_PTR>(lParam));
}

// The high word holds the scan code in its low byte and state bits above it. An lParam of
// 0x401E0001 gives a repeat count of 1 and flags of 0x401E, where bit 14 says the key was already
// down.
UINT KeyFlags(LPARAM lParam) {
    return HIWORD(static_cast<DWORD_PTR>(lParam));
}

} // namespace

// Returns true once a handler has run, even if that handler did no more than call Default(). The
// result is zeroed first, so void handlers answer 0 and whatever Default() returned inside them is
// dropped. pResult must not be null. A new standard message needs a case here as well as its
// virtual handler.
bool CWnd::DispatchStandardMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const UINT low = LOWORD(wParam);
    const UINT high = HIWORD(wParam);
    *pResult = 0;
    switch (message) {
    // By the Win32 rules, an answer of -1 from OnCreate makes the creation of the window fail.
    case WM_CREATE:
        *pResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case WM_NCDESTROY:
        OnNcDestroy();
        return true;
    case WM_CLOSE:
        OnClose();
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    // The CDC is a local wrapped around the message's HDC, so a handler must not keep the pointer
    // after it returns.
    case WM_ERASEBKGND: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        *pResult = OnEraseBkgnd(&dc);
        return true;
    }
    // Sizes are never negative, so plain unsigned words do: an lParam of 0x01E00280 arrives as cx
    // 640 and cy 480.
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)),
               HIWORD(static_cast<DWORD_PTR>(lParam)));
        return true;
    case WM_MOVE: {
        const CPoint p = PointOf(lParam);
        OnMove(p.x, p.y);
        return true;
    }
    // Only the timer's id is passed on; the callback address that WM_TIMER may carry in lParam
    // does not reach the handler.
    case WM_TIMER:
        OnTimer(wParam);
        return true;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return true;
    // The low word is the activation state and the high word is nonzero for a minimized window.
    // The other window may be null, so handlers must check it.
    case WM_ACTIVATE:
        OnActivate(low, FromHandle(reinterpret_cast<HWND>(lParam)), static_cast<BOOL>(high));
        return true;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return true;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return true;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return true;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
        return true;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
        return true;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
        return true;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
        return true;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
        return true;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
        return true;
    // The cast to short restores the sign: a high word of 0xFF88 becomes -120, one notch towards
    // the user. The point is in screen coordinates, unlike that of the button and move messages.
    case WM_MOUSEWHEEL:
        *pResult = OnMouseWheel(low, static_cast<short>(high), PointOf(lParam));
        return true;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return true;
    case WM_SETCURSOR:
        *pResult =
            OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<DWORD_PTR>(lParam)),
                        HIWORD(static_cast<DWORD_PTR>(lParam)));
        return true;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), RepeatCount(lParam), KeyFlags(lParam));
        return true;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), RepeatCount(lParam), KeyFlags(lParam));
        return true;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), RepeatCount(lParam), KeyFlags(lParam));
        return true;
    // The position has only 16 bits, so a thumb at 70000 arrives as 4464; handlers of longer
    // ranges should ask GetScrollInfo instead. For the window's own bars lParam is null, and so is
    // the pScrollBar that FromHandle returns.
    case WM_HSCROLL:
        OnHScroll(low, high, FromHandle(reinterpret_cast<HWND>(lParam)));
        return true;
    case WM_VSCROLL:
        OnVScroll(low, high, FromHandle(reinterpret_cast<HWND>(lParam)));
        return true;
    // The subtraction below relies on these seven messages being numbered consecutively, and
    // OnCtlColor adds the same base back to recover the message.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        // CTLCOLOR_MSGBOX (0) to CTLCOLOR_STATIC (6), in the order of the messages.
        *pResult = reinterpret_cast<LRESULT>(
            OnCtlColor(&dc, FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX));
        return true;
    }
    case WM_NCHITTEST:
        *pResult = OnNcHitTest(PointOf(lParam));
        return true;
    // The low word holds the modifier keys and the high word the virtual key code.
    case WM_HOTKEY:
        OnHotKey(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)),
                 HIWORD(static_cast<DWORD_PTR>(lParam)));
        return true;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return true;
    // A menu asked for from the keyboard comes with an lParam of -1 instead of a position, so
    // handlers must test for that before placing the menu.
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
        return true;
    default:
        return false;
    }
}

// This and the plain handlers below ignore their arguments: Default() takes none and works on the
// message being handled. An override that calls the base with changed values therefore does not
// change what the default processing sees.
int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnNcDestroy() {
    Default();
}
// Default processing of WM_CLOSE normally destroys the window, so an override that skips this call
// keeps it open.
void CWnd::OnClose() {
    Default();
}
// An override that paints by itself must validate the update region, as BeginPaint does, or
// WM_PAINT keeps coming back.
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
// The structure belongs to the sender and is edited in place, so an override may change its limits
// after calling this.
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
// By the Win32 rules, default processing of this message is what sends WM_SIZE and WM_MOVE. An
// override that skips it also silences OnSize and OnMove.
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseLeave() {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CWnd*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CWnd*) {
    Default();
}
HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // A control's own object may give its colours (a skinned edit), as owner-drawn controls draw.
    LRESULT result = 0;
    // For WM_CTLCOLORDLG the window named is the dialog itself; the test against this keeps it
    // from being asked as its own child. The message number is rebuilt from the index, so
    // CTLCOLOR_EDIT (1) becomes WM_CTLCOLOREDIT again.
    if (pWnd != nullptr && pWnd != this && pDC != nullptr &&
        pWnd->OnChildNotify(WM_CTLCOLORMSGBOX + nCtlColor, reinterpret_cast<WPARAM>(pDC->m_hDC),
                            reinterpret_cast<LPARAM>(pWnd->m_hWnd), &result)) {
        return reinterpret_cast<HBRUSH>(result);
    }
    return reinterpret_cast<HBRUSH>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
void CWnd::OnHotKey(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}

// The map has no entries because standard messages reach their virtual handlers through
// DispatchStandardMessage.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

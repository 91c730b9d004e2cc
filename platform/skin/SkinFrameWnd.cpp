/*
 * Replaces the system caption with one drawn and operated here. OnNcCalcSize reserves the strip
 * above the client area, OnNcHitTest maps points in it to hit codes, and the mouse handlers turn
 * those codes back into buttons. A press is held in m_pressed with the mouse captured until the
 * button is released or the capture is lost; Release then lets Press send the command.
 * CaptionButtonRect supplies the layout for drawing, hit testing and menu placement alike, so the
 * three stay in step.
 */
#include "platform/skin/SkinFrameWnd.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

#include <algorithm>
#include <string>

namespace {

// The hit codes of the menu and service buttons (the system's codes of its menu bar and its help
// button, which this caption does not have).
constexpr LRESULT kHitMenu = 5;
constexpr LRESULT kHitService = 21;

constexpr int kButtonHeight = 20;
constexpr int kRightMargin = 4;
constexpr int kGroupGap = 8; // between the menu buttons and the window buttons
constexpr int kIconLeft = 6;
constexpr int kTitleLeft = 28;
constexpr int kStateCount = 4;
constexpr COLORREF kKey = RGB(255, 0, 255);

// This table, the file names and the hit codes are indexed by the CaptionButton values, so all
// three must keep the enum's order.
constexpr int kButtonWidths[CSkinFrameWnd::CAPTION_BUTTON_COUNT] = {26, 26, 26, 26, 30};
constexpr LPCSTR kButtonFiles[CSkinFrameWnd::CAPTION_BUTTON_COUNT] = {
    "BTN_CAPTION_MENU.BMP", "BTN_CAPTION_SERVICE.BMP", "BTN_CAPTION_MIN.BMP", "BTN_CAPTION_MAX.BMP",
    "BTN_CAPTION_CLOSE.BMP"};
constexpr LRESULT kButtonHits[CSkinFrameWnd::CAPTION_BUTTON_COUNT] = {kHitMenu, kHitService, HTMINBUTTON,
                                                                      HTMAXBUTTON, HTCLOSE};

// Finds the button behind a hit code from OnNcHitTest; HTCAPTION and other codes give
// CAPTION_NONE.
int ButtonOfHit(WPARAM hit) {
    for (int button = 0; button < CSkinFrameWnd::CAPTION_BUTTON_COUNT; ++button) {
        if (static_cast<LRESULT>(hit) == kButtonHits[button]) {
            return button;
        }
    }
    return CSkinFrameWnd::CAPTION_NONE;
}

} // namespace

CSkinFrameWnd::CSkinFrameWnd() {
    CSkinResource::LoadSkinResource();
}

BOOL CSkinFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // No system caption or sizing frame: the skin draws the caption.
    cs.style &= ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME);
    cs.style |= static_cast<LONG>(WS_CLIPCHILDREN);
    return CFrameWnd::PreCreateWindow(cs);
}

void CSkinFrameWnd::LoadCaptionSkin(LPCSTR folder) {
    const std::string base = std::string(folder != nullptr ? folder : "") + "\\Caption\\";
    m_back.LoadImage((base + "CAPTION_BACK.BMP").c_str());
    for (int button = 0; button < CAPTION_BUTTON_COUNT; ++button) {
        m_buttons[button].LoadImage((base + kButtonFiles[button]).c_str());
    }
    m_restore.LoadImage((base + "BTN_CAPTION_RESTORE.BMP").c_str());
    RedrawCaption();
}

RECT CSkinFrameWnd::CaptionButtonRect(int button, int width) {
    if (button < 0 || button >= CAPTION_BUTTON_COUNT) {
        return RECT{};
    }
    // Laid out from the right edge: close, maximise, minimise, a gap, service, menu.
    int right = width - kRightMargin;
    // In a window 800 wide the edge starts at 796. Close takes 766 to 796, maximise 740 to 766 and
    // minimise 714 to 740; the gap of 8 then puts service at 680 to 706 and menu at 654 to 680.
    for (int b = CAPTION_BUTTON_COUNT - 1; b > button; --b) {
        right -= kButtonWidths[b] + (b == CAPTION_MINIMIZE ? kGroupGap : 0);
    }
    const int top = (kCaptionHeight - kButtonHeight) / 2;
    return RECT{right - kButtonWidths[button], top, right, top + kButtonHeight};
}

int CSkinFrameWnd::CaptionButtonAt(POINT point, int width) {
    for (int button = 0; button < CAPTION_BUTTON_COUNT; ++button) {
        const RECT rect = CaptionButtonRect(button, width);
        // PtInRect leaves out the right and bottom edges, so touching buttons do not both match:
        // at 800 wide, x 766 is close and not maximise.
        if (PtInRect(&rect, point)) {
            return button;
        }
    }
    return CAPTION_NONE;
}

int CSkinFrameWnd::WindowWidth() const {
    RECT window{};
    GetWindowRect(&window);
    return window.right - window.left;
}

bool CSkinFrameWnd::IsButtonEnabled(int button) const {
    switch (button) {
    case CAPTION_MINIMIZE:
        return (GetStyle() & WS_MINIMIZEBOX) != 0;
    case CAPTION_MAXIMIZE:
        return (GetStyle() & WS_MAXIMIZEBOX) != 0;
    default:
        return true;
    }
}

int CSkinFrameWnd::ButtonState(int button) const {
    if (!IsButtonEnabled(button)) {
        return 3;
    }
    // While a button is held the others lose their highlight, and the held one looks pressed just
    // as long as the pointer is over it.
    if (m_pressed == button) {
        return m_pressedInside ? 2 : 0;
    }
    return m_hot == button && m_pressed == CAPTION_NONE ? 1 : 0;
}

LRESULT CSkinFrameWnd::OnNcCalcSize(WPARAM, LPARAM lParam) {
    // lParam points to a RECT or to NCCALCSIZE_PARAMS, which begins with that RECT, so one cast
    // fits both. The top stops at the bottom, so a window lower than the caption gets an empty
    // client area, not an inverted one.
    if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
        rect->top = std::min(rect->top + kCaptionHeight, rect->bottom);
    }
    return 0;
}

LRESULT CSkinFrameWnd::OnNcHitTest(CPoint point) {
    RECT window{};
    GetWindowRect(&window);
    if (!PtInRect(&window, point)) {
        return HTNOWHERE;
    }
    const POINT at{point.x - window.left, point.y - window.top};
    if (at.y >= kCaptionHeight) {
        return HTCLIENT;
    }
    const int button = CaptionButtonAt(at, window.right - window.left);
    // HTCAPTION for the rest of the strip lets the system move the window and handle the double
    // click. A disabled button still reports its own code, so it is no place to drag by.
    return button != CAPTION_NONE ? kButtonHits[button] : HTCAPTION;
}

LRESULT CSkinFrameWnd::OnNcPaint(WPARAM, LPARAM) {
    if (const HDC dc = ::GetWindowDC(m_hWnd)) {
        DrawCaption(dc, WindowWidth());
        ::ReleaseDC(m_hWnd, dc);
    }
    return 0;
}

void CSkinFrameWnd::RedrawCaption() {
    // The handle is tested first so that a call before the window is created does nothing.
    if (m_hWnd != nullptr && IsWindowVisible() && !IsIconic()) {
        OnNcPaint(0, 0);
    }
}

void CSkinFrameWnd::DrawCaption(HDC target, int width) {
    const HDC dc = CreateCompatibleDC(target);
    // The bitmap is made from the target DC because a new memory DC holds a monochrome one. The
    // caption is composed in it and copied in one go, which avoids flicker.
    const HBITMAP bitmap = CreateCompatibleBitmap(target, width, kCaptionHeight);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    CDC draw(dc);
    if (!m_back.IsNull()) {
        m_back.DrawImage(&draw, 0, 0, width, kCaptionHeight);
    } else {
        const HBRUSH brush = CreateSolidBrush(CSkinResource::m_SkinResource.crCaption);
        const RECT all{0, 0, width, kCaptionHeight};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    if (const HICON icon = m_smallIcon != nullptr ? m_smallIcon : m_bigIcon) {
        DrawIconEx(dc, kIconLeft, (kCaptionHeight - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    char title[256]{};
    GetWindowText(title, sizeof(title));
    // The title ends 8 pixels before the menu button: at 800 wide it has 28 to 646, and longer
    // text gets an ellipsis.
    RECT text{kTitleLeft, 0, CaptionButtonRect(CAPTION_MENU, width).left - kGroupGap, kCaptionHeight};
    const HGDIOBJ oldFont = SelectObject(dc, CSkinResource::m_HCaptionFont);
    SetBkMode(dc, TRANSPARENT);
    // An inactive window's title is dimmed.
    SetTextColor(dc, m_active ? CSkinResource::m_SkinResource.crCaptionText : RGB(190, 215, 235));
    DrawText(dc, title, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    for (int button = 0; button < CAPTION_BUTTON_COUNT; ++button) {
        DrawButton(draw, button, width);
    }
    BitBlt(target, 0, 0, width, kCaptionHeight, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void CSkinFrameWnd::DrawButton(CDC& dc, int button, int width) {
    CImageEx& picture = button == CAPTION_MAXIMIZE && IsZoomed() ? m_restore : m_buttons[button];
    if (picture.IsNull()) {
        return;
    }
    const RECT at = CaptionButtonRect(button, width);
    const int cx = picture.GetWidth() / kStateCount;
    const int cy = picture.GetHeight();
    // In a picture 104 wide each state is 26, so state 2 is taken from 52 to 78. A picture 18 high
    // is centred in the 20-pixel button, one pixel below its top.
    const RECT source{ButtonState(button) * cx, 0, (ButtonState(button) + 1) * cx, cy};
    const RECT target{at.left, at.top + (at.bottom - at.top - cy) / 2, at.left + cx,
                      at.top + (at.bottom - at.top - cy) / 2 + cy};
    picture.DrawImageTrans(&dc, kKey, target, source);
}

void CSkinFrameWnd::SetHot(int button) {
    // Mouse moves arrive in a stream, so the caption is redrawn just when the button changes.
    if (m_hot != button) {
        m_hot = button;
        RedrawCaption();
    }
}

LRESULT CSkinFrameWnd::OnNcMouseMove(WPARAM wParam, LPARAM) {
    const int button = ButtonOfHit(wParam);
    SetHot(button);
    if (button != CAPTION_NONE) {
        TrackLeave();
    }
    return Default();
}

void CSkinFrameWnd::TrackLeave() {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_NONCLIENT, m_hWnd, 0};
    TrackMouseEvent(&track);
}

void CSkinFrameWnd::OnMouseLeave() {
    SetHot(CAPTION_NONE);
    CFrameWnd::OnMouseLeave();
}

LRESULT CSkinFrameWnd::OnNcLButtonDown(WPARAM wParam, LPARAM) {
    // The second press of a double click on a button presses it again; on the caption it
    // maximises or restores (the default).
    const int button = ButtonOfHit(wParam);
    if (button == CAPTION_NONE) {
        return Default();
    }
    // A press on a disabled button is swallowed. Otherwise the capture brings later moves and the
    // release to OnMouseMove and OnLButtonUp, even from outside the window.
    if (IsButtonEnabled(button)) {
        m_pressed = button;
        m_pressedInside = true;
        SetCapture();
        RedrawCaption();
    }
    return 0;
}

void CSkinFrameWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_pressed == CAPTION_NONE) {
        CFrameWnd::OnMouseMove(nFlags, point);
        return;
    }
    // The capture gives client coordinates; the caption lies above the client area.
    const POINT at{point.x, point.y + kCaptionHeight};
    // A client y of -10 becomes 16 in window coordinates; x needs no shift because OnNcCalcSize
    // leaves the left edge alone. Sliding off the held button and back changes its look without
    // ending the press.
    const bool inside = CaptionButtonAt(at, WindowWidth()) == m_pressed;
    if (inside != m_pressedInside) {
        m_pressedInside = inside;
        RedrawCaption();
    }
}

void CSkinFrameWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_pressed == CAPTION_NONE) {
        CFrameWnd::OnLButtonUp(nFlags, point);
        return;
    }
    Release(POINT{point.x, point.y + kCaptionHeight});
}

LRESULT CSkinFrameWnd::OnNcLButtonUp(WPARAM, LPARAM lParam) {
    // A release that came before the press took the capture reaches the caption itself.
    if (m_pressed == CAPTION_NONE) {
        return Default();
    }
    RECT window{};
    GetWindowRect(&window);
    // Non-client messages carry screen coordinates, unlike those of OnLButtonUp, so the window's
    // origin is subtracted.
    Release(POINT{GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top});
    return 0;
}

void CSkinFrameWnd::Release(POINT at) {
    const int button = m_pressed;
    const bool inside = CaptionButtonAt(at, WindowWidth()) == button;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: OnCaptureChanged then
    // finds nothing pressed and does not take this for a lost capture.
    m_pressed = CAPTION_NONE;
    m_hot = inside ? button : CAPTION_NONE;
    ReleaseCapture();
    if (inside) {
        TrackLeave(); // the capture ended the tracking: the button is lit until the pointer leaves it
    }
    RedrawCaption();
    // Acting comes last, with the caption already redrawn, because the messages Press sends may
    // open a menu or close the window.
    if (inside) {
        Press(button);
    }
}

LRESULT CSkinFrameWnd::OnCaptureChanged(WPARAM, LPARAM) {
    if (m_pressed != CAPTION_NONE) { // taken away while a button was held: nothing is pressed
        m_pressed = CAPTION_NONE;
        RedrawCaption();
    }
    return Default();
}

void CSkinFrameWnd::Press(int button) {
    RECT window{};
    GetWindowRect(&window);
    const RECT at = CaptionButtonRect(button, window.right - window.left);
    // With the window at 100, 50 and 800 wide, the menu button gives 754, 73. Screen coordinates
    // can be negative with several monitors, so a receiver has to read both words as signed.
    const LPARAM under = MAKELPARAM(window.left + at.left, window.top + at.bottom);
    switch (button) {
    case CAPTION_MENU:
        SendMessage(WM_SKINFRAME_MENU, 0, under);
        break;
    case CAPTION_SERVICE:
        SendMessage(WM_SKINFRAME_SERVICE, 0, under);
        break;
    case CAPTION_MINIMIZE:
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case CAPTION_MAXIMIZE:
        SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
        break;
    case CAPTION_CLOSE:
        SendMessage(WM_SKINFRAME_QUIT, 0, 0);
        break;
    default:
        break;
    }
}

LRESULT CSkinFrameWnd::OnQuitRequest(WPARAM, LPARAM) {
    // A frame that does not answer the request itself closes.
    SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

void CSkinFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    m_active = nState != 0 ? TRUE : FALSE; // WA_ACTIVE or WA_CLICKACTIVE
    Invalidate(FALSE);
    // Comes after m_active is set, since the title's colour is chosen from it.
    RedrawCaption();
}

LRESULT CSkinFrameWnd::OnNcActivate(WPARAM, LPARAM) {
    const LRESULT result = Default();
    RedrawCaption();
    return result;
}

void CSkinFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // The maximise button changes its picture; the pointer left whatever it was over.
    m_hot = CAPTION_NONE;
    RedrawCaption();
}

LRESULT CSkinFrameWnd::OnSetText(WPARAM, LPARAM) {
    // The text has to be stored before the redraw, as DrawCaption reads it back with
    // GetWindowText.
    const LRESULT result = Default();
    RedrawCaption();
    return result;
}

LRESULT CSkinFrameWnd::OnSetIcon(WPARAM wParam, LPARAM lParam) {
    HICON& slot = wParam == 0 ? m_smallIcon : m_bigIcon; // ICON_SMALL or ICON_BIG
    const HICON previous = slot;
    // The icon is kept but not owned: nothing here destroys it, and the handle it replaces goes
    // back to the sender.
    slot = reinterpret_cast<HICON>(lParam);
    RedrawCaption();
    return reinterpret_cast<LRESULT>(previous);
}

BOOL CSkinFrameWnd::OnEraseBkgnd(CDC*) {
    // Reports the background as erased, so the client area is not filled before it is painted,
    // which would flicker.
    return TRUE;
}

BEGIN_MESSAGE_MAP(CSkinFrameWnd, CFrameWnd)
ON_WM_ACTIVATE()
ON_WM_ERASEBKGND()
ON_WM_NCHITTEST()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_MOUSELEAVE()
ON_WM_SIZE()
ON_MESSAGE(WM_NCCALCSIZE, &CSkinFrameWnd::OnNcCalcSize)
ON_MESSAGE(WM_NCPAINT, &CSkinFrameWnd::OnNcPaint)
ON_MESSAGE(WM_NCACTIVATE, &CSkinFrameWnd::OnNcActivate)
ON_MESSAGE(WM_NCMOUSEMOVE, &CSkinFrameWnd::OnNcMouseMove)
ON_MESSAGE(WM_NCLBUTTONDOWN, &CSkinFrameWnd::OnNcLButtonDown)
ON_MESSAGE(WM_NCLBUTTONDBLCLK, &CSkinFrameWnd::OnNcLButtonDown)
ON_MESSAGE(WM_NCLBUTTONUP, &CSkinFrameWnd::OnNcLButtonUp)
ON_MESSAGE(WM_CAPTURECHANGED, &CSkinFrameWnd::OnCaptureChanged)
ON_MESSAGE(WM_SETTEXT, &CSkinFrameWnd::OnSetText)
ON_MESSAGE(WM_SETICON, &CSkinFrameWnd::OnSetIcon)
ON_MESSAGE(WM_SKINFRAME_QUIT, &CSkinFrameWnd::OnQuitRequest)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CSkinFrameWnd, CFrameWnd)

/*
 * Shows queued notices one at a time in a pop-up window, driven by a small state machine on
 * timers. AddMessage queues a notice, and ShowNext takes the front one only in STATE_IDLE. OnTimer
 * then moves it from appearing to shown to disappearing, and CloseCurrent returns the state to
 * idle and calls ShowNext again. The close button and the mail link enter the same path early
 * through CloseCurrent. The window is created for the first notice and destroyed when the queue
 * runs empty, while the object and its background image live on.
 */
#include "lobby/services/DlgGlobalMessage.h"

#include "lobby/core/bitmaps/BitmapRegion.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"
#include "platform/user/WindowShape.h"

#include <algorithm>

namespace {

constexpr char kTitle[] = "系统消息：";
constexpr UINT kHandCursor = 209;

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_GLOBAL_MESSAGE;
        t.style = WS_POPUP | DS_SYSMODAL | DS_SETFOREGROUND;
        t.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        t.fontPoints = 9;
        t.cx = 113;
        t.cy = 65;
        t.controls = {
            {IDC_GLOBAL_MESSAGE_CLOSE, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 103, 0, 10, 10},
            {IDC_GLOBAL_MESSAGE_GET_MAIL, "Button", "获取邮件", WS_CHILD | BS_OWNERDRAW, 16, 46, 38, 12},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgGlobalMessage::CDlgGlobalMessage() : CDialog(IDD_GLOBAL_MESSAGE, nullptr) {
    RegisterTemplate();
}

CDlgGlobalMessage::~CDlgGlobalMessage() {
    // Destroyed here, while the derived object and its button members still exist.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

int CDlgGlobalMessage::AddMessage(LPCSTR text, UINT milliseconds, UINT kind) {
    // The sum is unsigned and can wrap: 5000 gives 15000, but 4294957296 + 10000 wraps to 0 and is
    // raised to 1000.
    const UINT shown = std::max<UINT>(milliseconds + 10000u, 1000u);
    m_arrQueue.push_back({shown, text != nullptr ? text : "", kind});
    // The push must come first, because StartShownTimer shortens the time only when it finds the
    // queue non-empty. A notice still appearing needs no such call: its timer starts later and
    // sees the queue then.
    if (m_nState == STATE_SHOWN) {
        StartShownTimer(); // the notice on screen now has others waiting
    }
    ShowNext();
    return 1;
}

int CDlgGlobalMessage::ClearMessages() {
    // The queue is emptied first; otherwise CloseCurrent would bring up the next waiting notice.
    m_arrQueue.clear();
    CloseCurrent();
    return 1;
}

void CDlgGlobalMessage::ShowNext() {
    // Keeps a new notice from replacing the one in progress; CloseCurrent calls again once the
    // state is idle.
    if (m_nState != STATE_IDLE) {
        return;
    }
    if (m_arrQueue.empty()) {
        if (m_hWnd != nullptr) {
            DestroyWindow();
        }
        return;
    }
    // Moved out before the erase, which destroys the front element.
    tagDisplayParam next = std::move(m_arrQueue.front());
    m_arrQueue.erase(m_arrQueue.begin());
    m_nShowTime = next.nShowTime;
    m_strText = std::move(next.strText);
    m_nKind = next.nKind;
    // A notice whose window can't be created is dropped. The state stays idle, so the next
    // AddMessage tries the following one.
    if (m_hWnd == nullptr && !Create(IDD_GLOBAL_MESSAGE, nullptr)) {
        m_strText.clear();
        return;
    }
    const int maxWidth = GetSystemMetrics(SM_CXMAXIMIZED);
    const int maxHeight = GetSystemMetrics(SM_CYMAXIMIZED);
    // Creation has already run OnInitDialog, which fills m_rcWindow. The top is placed for the
    // full height but the height given is 0, so the notice later grows downwards to 8 pixels above
    // the limit.
    SetWindowPos(nullptr, maxWidth - m_rcWindow.Width() - 8, maxHeight - m_rcWindow.Height() - 8,
                 m_rcWindow.Width(), 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_nState = STATE_APPEARING;
    SetTimer(IDT_GLOBAL_MESSAGE_APPEAR, static_cast<UINT>(m_nStepInterval), nullptr);
    Invalidate(FALSE);
}

void CDlgGlobalMessage::CloseCurrent() {
    // Indexed by m_nState, so the order must match the State enum; slot 0 is for STATE_IDLE, which
    // has no timer.
    static constexpr UINT_PTR timers[] = {0, IDT_GLOBAL_MESSAGE_APPEAR, IDT_GLOBAL_MESSAGE_SHOWN,
                                          IDT_GLOBAL_MESSAGE_DISAPPEAR};
    if (m_hWnd != nullptr && m_nState != STATE_IDLE) {
        KillTimer(timers[m_nState]);
    }
    m_nShowTime = 0;
    m_strText.clear();
    // Must precede ShowNext, which returns at once in any other state.
    m_nState = STATE_IDLE;
    ShowNext();
}

// SetTimer with the same id replaces the running timer, so this may be called again during one
// notice. With others waiting, a 60000 ms notice is held to 30000: after 12000 ms it gets 18000
// more, after 40000 ms it ends in 1 ms.
void CDlgGlobalMessage::StartShownTimer() {
    // Counted from the moment the notice reached its full size: a new-mail notice of 100 minutes
    // must not hold the notices behind it.
    const UINT limit =
        m_arrQueue.empty() ? m_nShowTime : std::min(m_nShowTime, GLOBAL_MESSAGE_MOST_WHILE_WAITING_MS);
    // Unsigned subtraction stays right when the tick count wraps past zero.
    const DWORD elapsed = GetTickCount() - m_dwShownTick;
    SetTimer(IDT_GLOBAL_MESSAGE_SHOWN, limit > elapsed ? limit - elapsed : 1, nullptr);
}

void CDlgGlobalMessage::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case IDT_GLOBAL_MESSAGE_APPEAR:
        // Windows timers repeat until killed, and this step must happen once per notice.
        KillTimer(IDT_GLOBAL_MESSAGE_APPEAR);
        SetWindowPos(nullptr, 0, 0, m_rcWindow.Width(), m_rcWindow.Height(),
                     SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOZORDER);
        ShowWindow(SW_SHOWNOACTIVATE);
        m_nState = STATE_SHOWN;
        // StartShownTimer measures from this tick, so it is set before the call.
        m_dwShownTick = GetTickCount();
        StartShownTimer();
        Invalidate(FALSE);
        break;
    case IDT_GLOBAL_MESSAGE_SHOWN:
        KillTimer(IDT_GLOBAL_MESSAGE_SHOWN);
        m_nState = STATE_DISAPPEARING;
        SetTimer(IDT_GLOBAL_MESSAGE_DISAPPEAR, static_cast<UINT>(m_nStepInterval), nullptr);
        break;
    case IDT_GLOBAL_MESSAGE_DISAPPEAR:
        ShowWindow(SW_HIDE);
        // The state is still STATE_DISAPPEARING here, so CloseCurrent kills this timer by its
        // table before moving on.
        CloseCurrent();
        break;
    default:
        CDialog::OnTimer(nIDEvent);
        break;
    }
}

BOOL CDlgGlobalMessage::OnInitDialog() {
    CDialog::OnInitDialog();
    // The dialog is initialised again each time the window is recreated, but the image member
    // outlives the window and needs its path only once.
    if (!m_imgBack.IsSetLoadInfo()) {
        m_imgBack.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Common\\GLOBAL_MESSAGE.BMP"), FALSE);
    }
    // This button's template lacks WS_VISIBLE and nothing here shows it; the clickable area for
    // mail is LinkRect.
    m_btnGetMail.SubclassDlgItem(IDC_GLOBAL_MESSAGE_GET_MAIL, this);
    m_btnGetMail.SetWindowText("");
    m_btnGetMail.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Common\\MESSAGE_GETMAIL.bmp"), FALSE);
    m_btnClose.SubclassDlgItem(IDC_GLOBAL_MESSAGE_CLOSE, this);
    m_btnClose.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Common\\BTN_DLG_CLOSE_S.BMP"), FALSE);

    // Without a region the window keeps its rectangular shape and its template size.
    if (HRGN region = CreateRegionFromBitmap(m_imgBack.GetBitmap(), RGB(255, 0, 255), 0)) {
        SetWindowPos(nullptr, 0, 0, m_imgBack.GetWidth(), m_imgBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
        // The window owns the region from here; the handle is kept to tell which one it is.
        ::SetWindowRgn(m_hWnd, region, TRUE);
        m_rgnWindow = region;
    }
    SetWindowText(kTitle);
    // Taken after the resize to the bitmap: ShowNext, OnTimer and OnPaint all use this as the full
    // size, even while the real height is 0.
    GetWindowRect(&m_rcWindow);

    CRect client;
    GetClientRect(&client);
    CRect button;
    m_btnClose.GetWindowRect(&button);
    // Leaves 2 pixels at the right: with a client 180 wide and a button 16 wide, the left edge is
    // at 162.
    m_btnClose.SetWindowPos(nullptr, client.Width() - button.Width() - 2, 1, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CDlgGlobalMessage::OnEraseBkgnd(CDC*) {
    // OnPaint covers the client area from an off-screen bitmap, so erasing first would only cause
    // flicker.
    return TRUE;
}

void CDlgGlobalMessage::OnPaint() {
    PAINTSTRUCT ps{};
    const HDC window = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    const HDC memory = CreateCompatibleDC(window);
    // The client height can be 0 while the notice is appearing, so each side is held to at least
    // 1.
    const HBITMAP surface =
        CreateCompatibleBitmap(window, std::max(1, client.Width()), std::max(1, client.Height()));
    const HGDIOBJ oldSurface = SelectObject(memory, surface);
    CDC dc(memory);
    if (!m_imgBack.IsNull()) {
        m_imgBack.DrawImage(&dc, 0, 0, client.Width(), client.Height());
    } else {
        const HBRUSH back = CreateSolidBrush(RGB(40, 110, 170));
        FillRect(memory, &client, back);
        DeleteObject(back);
    }
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(255, 255, 255));
    HFONT linkFont = nullptr;
    if (m_nKind != 0) {
        linkFont =
            CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    }
    // The shared skin font is used for plain notices and must not be deleted here; only linkFont
    // belongs to this call.
    const HFONT font = linkFont != nullptr ? linkFont : CSkinResource::m_HFont;
    const HGDIOBJ oldFont = font != nullptr ? SelectObject(memory, font) : nullptr;

    CRect area(0, 0, m_rcWindow.Width(), m_rcWindow.Height());
    area.DeflateRect(10, 10);
    CRect measured = area;
    constexpr UINT format = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
    // DT_CALCRECT draws nothing and only fits the rectangle to the wrapped text, so that the block
    // can be centred.
    DrawText(memory, m_strText.c_str(), -1, &measured, format | DT_CALCRECT);
    CRect text(0, 0, measured.Width(), measured.Height());
    // Centred, then lowered by 7 to leave room for the title: text of 100 x 24 in a 180 x 100
    // window starts at (40, 45).
    text.OffsetRect((m_rcWindow.Width() - text.Width()) / 2, (m_rcWindow.Height() - text.Height()) / 2 + 7);
    DrawText(memory, m_strText.c_str(), -1, &text, format);

    SetTextColor(memory, RGB(0x50, 0x50, 0x50));
    // The length is in bytes, less the terminating null.
    TextOut(memory, 8, 5, kTitle, static_cast<int>(sizeof kTitle - 1));

    if (oldFont != nullptr) {
        SelectObject(memory, oldFont);
    }
    if (linkFont != nullptr) {
        DeleteObject(linkFont);
    }
    // Detached so that the wrapper no longer holds the handle when DeleteDC frees it.
    dc.Detach();
    BitBlt(window, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    // A bitmap should not be deleted while selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, oldSurface);
    DeleteObject(surface);
    DeleteDC(memory);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CDlgGlobalMessage::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(static_cast<DWORD_PTR>(wParam))) {
    case IDC_GLOBAL_MESSAGE_CLOSE:
        CloseCurrent();
        return TRUE;
    case IDC_GLOBAL_MESSAGE_GET_MAIL:
        OnGetMail();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CDlgGlobalMessage::OnGetMail() {
    // Without a control bar no mail is requested, but the notice still closes.
    if (g_pControlBar != nullptr) {
        g_pControlBar->RequestMailList();
    }
    CloseCurrent();
}

void CDlgGlobalMessage::OnLButtonUp(UINT nFlags, CPoint point) {
    // PtInRect leaves out the right and bottom edges: (171, 65) is on the link, (172, 66) is not.
    if (m_nKind != 0 && LinkRect().PtInRect(point)) {
        OnGetMail();
        return;
    }
    CDialog::OnLButtonUp(nFlags, point);
}

BOOL CDlgGlobalMessage::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_nKind != 0) {
        POINT at{};
        ::GetCursorPos(&at);
        // GetCursorPos gives screen coordinates, while LinkRect is in client coordinates.
        ScreenToClient(&at);
        if (LinkRect().PtInRect(at)) {
            ::SetCursor(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kHandCursor)));
            // TRUE stops further handling, which would set another cursor over the hand.
            return TRUE;
        }
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

BEGIN_MESSAGE_MAP(CDlgGlobalMessage, CDialog)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgGlobalMessage, CDialog)

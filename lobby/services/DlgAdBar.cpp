/*
 * Hosts a browser control that fills the strip and shows one notice at a time as a page built from
 * its text. A notice takes two steps: ShowSystemMessage stores the page and navigates to the blank
 * page, and OnDocumentComplete loads the stored page once that is complete. The strip is the
 * browser's event sink, so it can cancel foreign addresses and hand them to OpenOutside. The link
 * area, with its hover state and press, works apart from the pages.
 */
#include "lobby/services/DlgAdBar.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/HandCursor.h"
#include "lobby/services/SystemMessagePage.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "platform/web/WebAddressPolicy.h"

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_AD_BAR;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 429;
        t.cy = 16;
        t.controls = {{IDC_AD_BAR_CLOSE, "Button", "X", WS_CHILD | BS_PUSHBUTTON, 415, 2, 12, 12}};
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgAdBar::CDlgAdBar(CWnd* parent) : CDialog(IDD_AD_BAR, parent) {
    RegisterTemplate();
}

CDlgAdBar::~CDlgAdBar() {
    // The window goes first, while the browser, the other members and this class's handlers still
    // exist.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CDlgAdBar::CreateBar(CWnd* parent) {
    if (!Create(IDD_AD_BAR, parent)) {
        return FALSE;
    }
    // The template has no WS_VISIBLE, so the strip has to be shown explicitly.
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDlgAdBar::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    // A browser that cannot be created does not stop the dialog; ShowSystemMessage and FitBrowser
    // check for its window themselves.
    if (m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, IDC_AD_BAR_BROWSER)) {
        m_Browser.SetSilent(TRUE);
        m_Browser.SetEventSink(this);
    }
    return TRUE;
}

void CDlgAdBar::SetText(LPCSTR text) {
    if (text != nullptr) {
        platform::CopyGbk(m_szText, text);
    }
}

void CDlgAdBar::SetLink(LPCSTR link) {
    if (link != nullptr) {
        platform::CopyGbk(m_szLink, link);
    }
}

void CDlgAdBar::ShowSystemMessage(LPCSTR text) {
    if (m_hWnd == nullptr || text == nullptr || m_Browser.GetSafeHwnd() == nullptr) {
        return;
    }
    platform::CopyGbk(m_szLastNotice, text);
    // The page goes into the document of the blank page once that is complete: a page still
    // loading (or none yet) has no document that could take it.
    m_strPendingPage = SystemMessagePage(text);
    // A second notice that arrives before the blank page is complete replaces the waiting one, so
    // only the latest is loaded.
    m_Browser.Navigate("about:blank");
}

void CDlgAdBar::OnDocumentComplete(LPCSTR lpszURL) {
    if (m_strPendingPage.empty() || lpszURL == nullptr || !IsStripOwnAddress(lpszURL)) {
        return;
    }
    // The page is taken out before it is loaded, so a completion raised by the load itself finds
    // nothing waiting and does not load it again. The clear is needed because a moved-from string
    // has unspecified content.
    const std::string page = std::move(m_strPendingPage);
    m_strPendingPage.clear();
    m_Browser.LoadFromString(page.c_str());
}

void CDlgAdBar::OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR, BOOL* pbCancel) {
    const char* url = lpszURL != nullptr ? lpszURL : "";
    if (IsStripOwnAddress(url)) {
        return;
    }
    *pbCancel = TRUE;
    OpenOutside(url);
}

// Unlike a navigation, a new window is cancelled even for the strip's own addresses.
void CDlgAdBar::OnNewWindow(LPCSTR lpszURL, BOOL* pbCancel) {
    *pbCancel = TRUE;
    OpenOutside(lpszURL != nullptr ? lpszURL : "");
}

void CDlgAdBar::OpenOutside(LPCSTR url) {
    // The check gets the address as UTF-8, while the browser call gets the unconverted text.
    // Anything but a web address is dropped silently.
    if (platform::web::IsWebAddress(platform::GbkToUtf8(url))) {
        g_GlobalSettings.OpenUrlInBrowser(url, FALSE);
    }
}

BOOL CDlgAdBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_AD_BAR_CLOSE) {
        // Only hides the strip: window and browser stay, and later notices still load, but
        // ShowSystemMessage does not make it visible again.
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgAdBar::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const HBRUSH back = CreateSolidBrush(m_crBack);
    FillRect(dc, &client, back);
    DeleteObject(back);
    EndPaint(m_hWnd, &paint);
}

void CDlgAdBar::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    FitBrowser();
}

void CDlgAdBar::OnMouseMove(UINT nFlags, CPoint point) {
    const BOOL inside = m_rcLink.PtInRect(point) ? TRUE : FALSE;
    // Repaints only when the pointer crosses the edge of the link area, not on every move.
    if (inside != m_bHover) {
        m_bHover = inside;
        InvalidateRect(&m_rcLink, FALSE);
    }
    // Leave tracking is used up once it fires, so it is requested again on moves inside the area.
    // Without it the hover state would stay set when the pointer left the window straight from the
    // link.
    if (inside) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&track);
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgAdBar::OnMouseLeave() {
    if (m_bHover) {
        m_bHover = FALSE;
        InvalidateRect(&m_rcLink, FALSE);
    }
}

void CDlgAdBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_rcLink.PtInRect(point)) {
        OpenOutside(m_szLink);
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

BOOL CDlgAdBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    return SetHandCursorOver(*this, pWnd, m_rcLink) || CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgAdBar::FitBrowser() {
    // WM_SIZE can arrive before OnInitDialog has created the browser.
    if (m_Browser.GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(&client);
        m_Browser.MoveWindow(&client, TRUE);
    }
}

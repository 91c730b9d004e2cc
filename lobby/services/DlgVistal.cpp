/*
 * Shows one web page in a top-most window centred on the screen, with a Flash animation over its
 * place while it loads. ShowUrl creates the window when needed, shrinks the browser to nothing,
 * works out m_rcPage and puts the animation there. The browser then reports back through the event
 * methods: a navigation that completes or fails moves the browser onto m_rcPage and destroys the
 * animation.
 */
#include "lobby/services/DlgVistal.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/services/WebPopupTemplate.h"
#include "platform/user/User.h"

CDlgVistal::CDlgVistal(CWnd* parent) : CSkinDialog(IDD_VISTAL, parent) {
    RegisterWebPopupTemplate(IDD_VISTAL, "");
}

// The animation goes first, while its parent window still exists. The window follows while
// m_Browser, whose control is its child, is still alive.
CDlgVistal::~CDlgVistal() {
    DestroyWait();
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

void CDlgVistal::SetPageSize(int width, int height) {
    m_nPageWidth = width;
    m_nPageHeight = height;
}

// On a 1024 x 768 screen a 400 x 300 page gives x = 512 - 201 = 311 and y = 384 - 151 = 233, so
// the window is 402 wide and 326 high. Only 2 of the 26 extra rows count in the centring, so it
// sits 12 pixels low.
CRect CDlgVistal::PopupRect(int screenWidth, int screenHeight, int w, int h) {
    const int x = screenWidth / 2 - (w + 2) / 2;
    const int y = screenHeight / 2 - (h + 2) / 2;
    return CRect(x, y, x + w + 2, y + h + 26);
}

BOOL CDlgVistal::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    if (m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, IDC_VISTAL_BROWSER)) {
        m_Browser.SetSilent(TRUE);
        m_Browser.SetEventSink(this);
    }
    return TRUE;
}

void CDlgVistal::ShowUrl(LPCSTR url) {
    // A server names the page: nothing but a web page is ever opened.
    if (!IsWebAddress(url)) {
        return;
    }
    if (m_hWnd == nullptr && !Create(IDD_VISTAL, ThreadMainWindow())) {
        return;
    }
    // The browser's size is read before navigating: the navigation's first event shrinks it.
    int w = m_nPageWidth;
    int h = m_nPageHeight;
    // One missing side replaces both: after SetPageSize(400, 0) width and height both come from
    // the browser.
    if (w == 0 || h == 0) {
        CRect browser;
        m_Browser.GetWindowRect(&browser);
        w = browser.Width();
        h = browser.Height();
    }
    m_Browser.Navigate(url);
    // The page stays out of sight under the animation until it has come, as its first event
    // would put it.
    m_Browser.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect window = PopupRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), w, h);
    // Top-most: the lobby's windows that come up after it must not hide the page it was asked for.
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, window.left, window.top, window.Width(), window.Height(), 0);
    m_rcPage.SetRect(-1, 1, w - 1, h + 1);
    // An animation left from a page that has not come yet is moved and reused with its movie.
    if (m_pWait != nullptr) {
        m_pWait->MoveWindow(&m_rcPage);
        m_pWait->Invalidate(FALSE);
    } else {
        m_pWait = std::make_unique<CFlashPlayerCtrl>();
        if (m_pWait->Create("Wait", WS_CHILD | WS_VISIBLE, m_rcPage, this, IDC_VISTAL_WAIT)) {
            m_pWait->LoadMovie(0, (std::string(g_GlobalSettings.m_szProgramFolder) + "IEWait.swf").c_str());
        } else {
            m_pWait.reset();
        }
    }
    ShowWindow(SW_SHOW);
}

void CDlgVistal::Refresh() {
    if (m_hWnd != nullptr) {
        m_Browser.Refresh();
    }
}

// One page can bring several of these events. A repeated call just places the browser again, as
// DestroyWait does nothing once m_pWait is null.
void CDlgVistal::ShowPage() {
    m_Browser.MoveWindow(&m_rcPage);
    DestroyWait();
}

void CDlgVistal::DestroyWait() {
    if (m_pWait != nullptr) {
        if (m_pWait->GetSafeHwnd() != nullptr) {
            m_pWait->DestroyWindow();
        }
        m_pWait.reset();
    }
}

void CDlgVistal::OnBeforeNavigate2(LPCSTR, LPCSTR, BOOL*) {
    m_Browser.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pWait != nullptr) {
        m_pWait->MoveWindow(&m_rcPage);
    }
}

void CDlgVistal::OnNavigateComplete2(LPCSTR) {
    ShowPage();
}

void CDlgVistal::OnDocumentComplete(LPCSTR) {
    ShowPage();
}

void CDlgVistal::OnNavigateError(LPCSTR, LPCSTR, DWORD, BOOL*) {
    ShowPage();
}

void CDlgVistal::OnTitleChange(LPCSTR lpszText) {
    const std::string title = lpszText != nullptr ? lpszText : "";
    if (title != m_strTitle) {
        m_strTitle = title;
        SetWindowText(m_strTitle.c_str());
    }
}

void CDlgVistal::OnClose() {
    DestroyWait();
    CSkinDialog::OnClose();
}

BEGIN_MESSAGE_MAP(CDlgVistal, CSkinDialog)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgVistal, CSkinDialog)

#pragma once
// The room's system-message strip (dialog 375): one line at the top of a room page that shows the
// room's latest notice as a small right-aligned page in a web browser control. The strip shows only
// the pages it loads itself; a link in a notice opens in the desktop's browser, never in the strip.
// The room creates its window only when the service options enable it ([RoomOpt] ShowTopAd).
// The strip's own link area (empty unless an owner gives one; the browser covers the strip) shows
// the hand cursor, and a press inside it opens the link member outside (web pages only).

#include "lobby/core/web/WebBrowser2.h"
#include "platform/mfc/Dialog.h"

#include <string>

constexpr UINT IDD_AD_BAR = 375;
constexpr UINT IDC_AD_BAR_BROWSER = 1389;
constexpr UINT IDC_AD_BAR_CLOSE = 1300;

class CDlgAdBar : public CDialog, public CWebBrowserEvents {
public:
    explicit CDlgAdBar(CWnd* parent);
    ~CDlgAdBar() override;

    // The window as a child of the room, shown.
    BOOL CreateBar(CWnd* parent);
    // Shows a notice; nothing while the strip has no window.
    void ShowSystemMessage(LPCSTR text);
    void SetText(LPCSTR text);
    void SetLink(LPCSTR link);
    void SetBkColor(COLORREF colour) { m_crBack = colour; }
    // The part of the strip that stands for the link member, in client coordinates.
    void SetLinkArea(const RECT& area) { m_rcLink = area; }
    BOOL IsHovering() const { return m_bHover; }

    LPCSTR GetLastNotice() const { return m_szLastNotice; }
    CWebBrowser2& GetBrowser() { return m_Browser; }
    // The page waiting for the blank page to be complete; empty when none waits.
    const std::string& GetPendingPage() const { return m_strPendingPage; }

    // The guard: only the strip's own pages load; any other address is cancelled and, when it is a
    // web page, opened in the desktop's browser.
    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) override;
    void OnDocumentComplete(LPCSTR lpszURL) override;
    void OnNewWindow(LPCSTR lpszURL, BOOL* pbCancel) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

private:
    void FitBrowser();
    void OpenOutside(LPCSTR url);

    char m_szText[256] = {};
    char m_szLastNotice[1024] = {};
    char m_szLink[256] = {};
    COLORREF m_crBack = RGB(255, 255, 255);
    BOOL m_bHover = FALSE;
    CRect m_rcLink;
    CWebBrowser2 m_Browser;
    std::string m_strPendingPage;
};

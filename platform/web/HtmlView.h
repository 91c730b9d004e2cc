#pragma once
// The framework's web view: a window filled by a web browser control, whose events reach the
// view's own virtual handlers (override them to watch navigations) and whose browser operations
// the view offers.

#include "platform/web/WebBrowserCtrl.h"

class CHtmlView : public CWnd, public CWebBrowserEvents {
    DECLARE_DYNCREATE(CHtmlView)

public:
    CHtmlView() = default;
    ~CHtmlView() override = default;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr) override;

    void Navigate(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr) {
        m_wndBrowser.Navigate(lpszURL, dwFlags, lpszTargetFrameName);
    }
    void Navigate2(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr) {
        m_wndBrowser.Navigate(lpszURL, dwFlags, lpszTargetFrameName);
    }
    void LoadFromString(LPCSTR lpszHTML) { m_wndBrowser.LoadFromString(lpszHTML); }
    void GoBack() { m_wndBrowser.GoBack(); }
    void GoForward() { m_wndBrowser.GoForward(); }
    void Refresh() { m_wndBrowser.Refresh(); }
    void Stop() { m_wndBrowser.Stop(); }
    BOOL GetSilent() const { return m_wndBrowser.GetSilent(); }
    void SetSilent(BOOL bSilent) { m_wndBrowser.SetSilent(bSilent); }
    CString GetLocationURL() const { return m_wndBrowser.GetLocationURL(); }
    READYSTATE GetReadyState() const { return m_wndBrowser.GetReadyState(); }
    BOOL GetBusy() const { return m_wndBrowser.GetBusy(); }
    std::shared_ptr<platform::web::CHtmlDocument> GetHtmlDocument() const {
        return m_wndBrowser.GetDocument();
    }
    // The control inside the view.
    CWebBrowserCtrl& GetBrowser() { return m_wndBrowser; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnSetFocus(CWnd* pOldWnd) override;

    CWebBrowserCtrl m_wndBrowser;
};

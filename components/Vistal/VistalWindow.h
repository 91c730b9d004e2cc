#pragma once
// The web window of the web-window component: a top-level window filled by a web browser control,
// hidden behind its caption until the first page has loaded.

#include "components/Vistal/Vistal.h"
#include "platform/web/WebBrowserCtrl.h"

class CVistalWindow : public CWnd, public CWebBrowserEvents {
public:
    CVistalWindow() = default;
    ~CVistalWindow() override = default;

    // Makes the window when needed, sizes it to a page area of `width` x `height`, centres it on
    // the screen, navigates and shows it.
    void Open(LPCSTR url, int width, int height);
    void SetSink(IVistalSink* sink) { m_pSink = sink; }
    CWebBrowserCtrl& GetBrowser() { return m_wndBrowser; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) override;
    void OnDocumentComplete(LPCSTR lpszURL) override;
    void OnNavigateError(LPCSTR lpszURL, LPCSTR lpszFrame, DWORD dwStatusCode, BOOL* pbCancel) override;
    void OnTitleChange(LPCSTR lpszText) override;
    void OnNewWindow(LPCSTR lpszURL, BOOL* pbCancel) override;

private:
    CWebBrowserCtrl m_wndBrowser;
    IVistalSink* m_pSink = nullptr;
};

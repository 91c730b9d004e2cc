#pragma once
// The advertisement page of the right-hand panel (dialog 222): a web page of the service in the
// user card's place, which the panel shows in turn with the card. After each page load it asks the
// page's own script whether it plays a video ("GetIsVideo"), so that the panel does not take the
// page away while the player plays.

#include "platform/mfc/Dialog.h"
#include "platform/web/WebBrowserCtrl.h"

class CADDialog : public CDialog, public CWebBrowserEvents {
public:
    static constexpr UINT kTemplateId = 222;
    static constexpr UINT kBrowserId = 1185;
    static constexpr UINT kVideoCheckTimer = 1;
    static constexpr UINT kVideoCheckMs = 100;

    CADDialog();
    ~CADDialog() override;

    // Only an http or https page is loaded; FALSE for any other address.
    BOOL Navigate(LPCSTR url);
    // The page's "GetIsVideo", called with the width of a maximised window, answers 1 or more.
    BOOL IsVideoPage();
    void HideScrollBars();

    // The answer of the last page load (0 before any).
    BYTE GetVideoFlag() const { return m_cbVideo; }
    // A page has loaded and none failed since: there is something to show.
    BOOL HasPage() const { return m_bHasPage; }
    CWebBrowserCtrl& GetBrowser() { return m_Browser; }

    void OnBeforeNavigate2(LPCSTR, LPCSTR, BOOL*) override {}
    void OnNavigateComplete2(LPCSTR lpszURL) override;
    void OnDocumentComplete(LPCSTR lpszURL) override;
    void OnNavigateError(LPCSTR lpszURL, LPCSTR lpszFrame, DWORD dwStatusCode, BOOL* pbCancel) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // The browser control (and its web engine) comes with the first page: a panel that never
    // shows one starts no engine.
    bool MakeBrowser();
    void FitBrowser();

    CWebBrowserCtrl m_Browser;
    BYTE m_cbVideo = 0;
    BOOL m_bHasPage = FALSE;
    int m_nChecksWaited = 0;
};

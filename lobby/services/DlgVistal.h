#pragma once
// The web pop-up (dialog 309): one page at the size its caller asks for, centred on the screen,
// with the waiting animation over the page's place until the page has come (or failed). Each
// caller keeps one for the program's life; closing hides the window, and the next ShowUrl shows it
// again with a new animation.

#include "lobby/core/web/WebBrowser2.h"
#include "platform/mfc/FlashPlayerCtrl.h"
#include "platform/mfc/Rect.h"
#include "platform/skin/SkinDialog.h"

#include <memory>
#include <string>

constexpr UINT IDD_VISTAL = 309;
constexpr UINT IDC_VISTAL_BROWSER = 1059;
constexpr UINT IDC_VISTAL_WAIT = 1208;

class CDlgVistal : public CSkinDialog, public CWebBrowserEvents {
    DECLARE_DYNAMIC(CDlgVistal)

public:
    explicit CDlgVistal(CWnd* parent);
    ~CDlgVistal() override;

    // The page size in pixels for the next ShowUrl; 0 in either takes the browser's own size.
    void SetPageSize(int width, int height);
    // Creates the window when it has none, navigates, places and shows it with the animation over
    // the page. Only http and https pages are opened.
    void ShowUrl(LPCSTR url);
    void Refresh();

    // Where page and animation lie, in client coordinates.
    const CRect& GetPageRect() const { return m_rcPage; }
    CWebBrowser2& GetBrowser() { return m_Browser; }
    // The animation over the page; null once the page has come.
    CFlashPlayerCtrl* GetWaitAnimation() { return m_pWait.get(); }
    const std::string& GetTitle() const { return m_strTitle; }

    // The window's rectangle for a page of w x h on a screen of the given size.
    static CRect PopupRect(int screenWidth, int screenHeight, int w, int h);

    // CWebBrowserEvents
    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) override;
    void OnNavigateComplete2(LPCSTR lpszURL) override;
    void OnDocumentComplete(LPCSTR lpszURL) override;
    void OnNavigateError(LPCSTR lpszURL, LPCSTR lpszFrame, DWORD dwStatusCode, BOOL* pbCancel) override;
    void OnTitleChange(LPCSTR lpszText) override;

protected:
    BOOL OnInitDialog() override;
    void OnClose() override;
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage();
    void DestroyWait();

    CWebBrowser2 m_Browser;
    std::unique_ptr<CFlashPlayerCtrl> m_pWait;
    std::string m_strTitle;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    CRect m_rcPage{0, 0, 0, 0};
};

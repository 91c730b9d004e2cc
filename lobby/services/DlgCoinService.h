#pragma once
// What the safe box and the transfer window share: the room's link (or none: then every page is a
// service web page), the carried coins and the last result, the browser with its loading picture,
// the red coin label, the notices, and closing (by Cancel, the caption's button, or a page that
// navigates to "http://close"), which stores the window's place and destroys the window while the
// object stays with its owner.

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/web/WebBrowser2.h"
#include "lobby/core/widgets/TransStatic.h"
#include "platform/mfc/Static.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinDialog.h"
#include "platform/web/WebBrowserEvents.h"

#include <string>
#include <utility>
#include <vector>

class CDlgCoinService : public CSkinDialog, protected CWebBrowserEvents {
public:
    static constexpr int kBrowserId = 1059;
    static constexpr int kLoadingId = 1230;
    static constexpr int kCoinsLabelId = 1226;
    static constexpr int kContinueId = 1222;
    static constexpr int kPageWidth = 365;
    static constexpr int kPageHeight = 360;

    ~CDlgCoinService() override;

    // Creates the window (no parent) when it is missing, shows it and brings it to the top.
    void ShowOnTop();
    int GetCarriedCoins() const { return m_nCarried; }
    BOOL IsNative() const { return m_bNative; }
    BOOL IsLastOK() const { return m_bLastOK; }
    int GetPage() const { return m_nTab; }
    CWebBrowser2& GetBrowser() { return m_Browser; }

    // The amount typed: trimmed, every "," taken out when `commas`, read as a signed number of its
    // leading digits (0 for none, or for more than nine digits).
    static int ReadAmount(const std::string& text, bool commas);
    // A page closes its window by going to an http address whose host is "close".
    static bool IsCloseAddress(LPCSTR url);

protected:
    CDlgCoinService(UINT templateId, ISocketLine* link, LPCSTR positionKey, LPCSTR noticeCaption,
                    POINT pagePlace);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnClose() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) override;
    void OnDocumentComplete(LPCSTR lpszURL) override;
    // The page shows its own form (the browser stays out of sight when its document completes).
    virtual bool IsNativePage() const = 0;

    // The browser out of sight and stopped.
    void ShrinkBrowser();
    // A web page: the loading picture at the page's place until the document completes.
    void ShowWebPage(const char* url);
    void ShowLoading(bool shown);
    // A skin picture of the page, shown at the page's place while its picture control (which
    // stays without a size, so it neither covers nor takes the clicks of the form) is shown.
    void SetPagePicture(int id, CImageEx& image, const char* skinPath);
    void ShowControl(int id, bool shown);
    void MoveControl(int id, int x, int y, int width, int height);
    std::string ControlText(int id) const;
    void SetCoinsText(int amount);
    // A transparent label of the window: drawn over the window's own background (kept as a
    // picture of it, refreshed when the page pictures change), its text also the window text.
    void AddLabel(lobby::CTransStatic& label, int id);
    static void SetLabel(lobby::CTransStatic& label, LPCSTR text);
    void Notice(LPCSTR text);
    // Main 152 on the link; nothing without one.
    void Send(BYTE sub, const void* payload, WORD size);
    // A page address of [URL] in the service options INI (255 characters at most).
    static std::string ReadPageUrl(LPCSTR key);

    ISocketLine* m_pLink;
    BYTE m_bNative;
    BYTE m_bLastOK = 1;
    int m_nCarried = 0;
    int m_nTab = 0;
    CWebBrowser2 m_Browser;
    // OK (存入, 取出 or 转帐), 退出 and 继续: the skin's dialog buttons.
    CCoolButtonEx m_btnOK;
    CCoolButtonEx m_btnCancel;
    CCoolButtonEx m_btnContinue;

private:
    void CloseWindow();
    void RefreshLabelBack();

    const char* m_pszPositionKey;
    const char* m_pszNoticeCaption;
    POINT m_ptPage;
    CImageEx m_LoadingImage;
    std::vector<std::pair<int, CImageEx*>> m_Pictures;
    lobby::CTransStatic m_stCoins;
    std::vector<lobby::CTransStatic*> m_Labels;
    HBITMAP m_hLabelBack = nullptr;
    bool m_bClosePosted = false;
};

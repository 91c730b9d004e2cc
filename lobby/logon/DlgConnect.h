#pragma once
// The connecting window (dialog 153): a status text, the banner, the animated strip and a cancel
// button that tells whoever is connecting (the connect owner) with WM_USER+10. Made on the first
// text of a connection, destroyed by its owner when the connection is made or abandoned.

#include "lobby/logon/Progress.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"

constexpr UINT IDD_CONNECT = 153;
constexpr int IDC_CONNECT_TEXT = 1010;
constexpr int IDC_CONNECT_BANNER = 1023;
constexpr int IDC_CONNECT_CANCEL = 1161;
constexpr int IDC_CONNECT_STRIP = 1339;
constexpr int IDC_CONNECT_BAR = 1162;
constexpr UINT WM_CONNECT_CANCEL = WM_USER + 10;

// The window that is connecting now, or null.
extern CWnd* g_pConnectOwner;
BOOL SetConnectOwner(CWnd* owner);

class CDlgConnect : public CDialog {
    DECLARE_DYNAMIC(CDlgConnect)

public:
    CDlgConnect();
    ~CDlgConnect() override;

    BOOL ShowConnecting(LPCSTR text);
    BOOL ShowText(LPCSTR text);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    DECLARE_MESSAGE_MAP()

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

private:
    void OnCancelButton();
    void OnBanner();

    CCoolButtonEx m_CancelButton;
    CProgress m_Progress;
    CImageEx m_BannerImage;
    HBRUSH m_hBackBrush = nullptr;
};

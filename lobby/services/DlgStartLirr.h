#pragma once
// The invitation page (dialog 300): a skinned window of 390 x 250 in the middle of the screen that
// shows the service's invite-friends page, "/Lirr/LirrFriendsCall.aspx" on the invitation host
// ([URL] Lirr_Host of the service options INI; no host is built in). Enter does nothing; closing
// destroys the window and, when the object was made to go with it, the object.

#include "lobby/core/web/WebBrowser2.h"
#include "platform/skin/SkinDialog.h"

#include <string>

constexpr UINT IDD_START_LIRR = 300;
constexpr UINT IDC_START_LIRR_BROWSER = 1202;

class CDlgStartLirr : public CSkinDialog {
    DECLARE_DYNAMIC(CDlgStartLirr)

public:
    CDlgStartLirr(BOOL deleteOnClose, CWnd* parent);
    ~CDlgStartLirr() override;

    // Creates the window when it has none, navigates to the invitation page and shows it.
    void Show();
    // The invitation page of the configured host; empty when the host is no web address.
    static std::string InvitationPage();
    CWebBrowser2& GetBrowser() { return m_Browser; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    BYTE m_cbDeleteOnClose;
    CWebBrowser2 m_Browser;
};

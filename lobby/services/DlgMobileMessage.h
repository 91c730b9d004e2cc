#pragma once
// One SMS of the service's SMS system as a web page (dialog 293, "手机短信："), 440 x 320 pixels
// centred on the screen. The room opens one self-deleting window per announced SMS. The SMS web
// host is [Service] SmsSite of the service options INI, the service's web site when unset.

#include "lobby/core/web/WebBrowser2.h"
#include "platform/skin/SkinDialog.h"

#include <string>

constexpr UINT IDD_MOBILE_MESSAGE = 293;
constexpr UINT IDC_MOBILE_MESSAGE_BROWSER = 1059;

class CDlgMobileMessage : public CSkinDialog {
public:
    // With `deleteOnClose` 1 the object deletes itself when its window is closed (made with new).
    CDlgMobileMessage(BYTE deleteOnClose, CWnd* parent);
    ~CDlgMobileMessage() override;

    // Creates the window (parent the main window) when needed and shows that SMS without
    // activating the window.
    void ShowShortMessage(int messageID);
    // The SMS friends list, shown with activation. Nothing opens it.
    void ShowFriendsList();

    // The page of an SMS, and of the friends list, on the SMS host.
    static std::string ShortMessagePage(int messageID);
    static std::string FriendsListPage();

    CWebBrowser2 m_Browser;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnClose() override;
    void PostNcDestroy() override;

private:
    BOOL EnsureWindow();
    void ShowPage(const std::string& page, int show);

    BYTE m_bDeleteOnClose;
};

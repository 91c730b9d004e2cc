#pragma once
// The user card's web page (dialog 165): a browser control over the whole page showing one of the
// service's pages about the user.

#include "lobby/core/web/WebBrowser2.h"
#include "lobby/room/DlgUserInfo_Base.h"

#include <string>

constexpr UINT IDD_USER_INFO_WEB = 165;
constexpr int IDC_USER_INFO_BROWSER = 1059;

class CDlgUserInfo_Web : public CDlgUserInfo_Base {
public:
    explicit CDlgUserInfo_Web(CUserItem* user);

    // Keeps the address and goes there (nothing for an address that is not a web page).
    void Navigate(const std::string& url);
    const std::string& GetUrl() const { return m_strUrl; }

    void OnPageSize(int width, int height) override;
    void PaintBackground(HDC dc, int width, int height) override;
    BOOL RefreshPage() override;

    BOOL OnInitDialog() override;

private:
    CWebBrowser2 m_Browser;
    std::string m_strUrl;
};

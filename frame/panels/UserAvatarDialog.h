#pragma once
// The pop-up with a player's page on the avatar show site, opened from the user card's avatar: made
// once, then only shown with a new address and hidden on close.

#include "platform/mfc/Dialog.h"
#include "platform/web/WebBrowserCtrl.h"

class CUserAvatarDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 215;

    CUserAvatarDialog();
    // At most 259 characters are kept.
    void SetUrl(LPCSTR url);
    const char* Url() const { return m_szUrl; }
    // TRUE navigates to the address and shows the window; FALSE hides it.
    void Show(BOOL show);

    BOOL OnInitDialog() override;

protected:
    void OnClose() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    CWebBrowserCtrl m_Browser;
    char m_szUrl[260] = {};
};

#pragma once
// What the log-on window's web windows share (the mobile, portal and open-platform log-ons and the
// registration): a skinned window made of one web browser control that hears its events, owned by
// the log-on window and kept hidden between uses. Closing it hands the player back to the log-on
// window (ReturnToLogon) and hides it; Enter and Escape neither submit nor close it.

#include "lobby/core/web/WebBrowser2.h"
#include "platform/skin/SkinDialog.h"
#include "platform/web/WebBrowserEvents.h"

class CDlgLogonEx;

class CWebLogonWindow : public CSkinDialog, public CWebBrowserEvents {
public:
    // The window's template: a captioned pop-up of `cx` x `cy` dialog units holding only the browser.
    CWebLogonWindow(UINT templateID, LPCSTR caption, short cx, short cy, UINT browserID, CDlgLogonEx* owner);
    ~CWebLogonWindow() override;

    // Creates the modeless window without a parent; FALSE when it cannot.
    BOOL CreateWindowOnce();
    CWebBrowser2& GetBrowser() { return m_Browser; }
    // Shows the window raised and active.
    void ShowActive();
    // While the browser tells of a navigation: whether it loads into the page itself. A return is
    // taken only from there, never from a frame inside the page (an advertisement's, say), whether
    // the page names that frame as the target or the frame navigates itself.
    bool IsTopFrame() const;

protected:
    BOOL OnInitDialog() override;
    void OnClose() override;
    void OnOK() override {}
    void OnCancel() override {}
    // The player closed the window: the log-on window takes over again.
    virtual void ReturnToLogon() = 0;
    // Hides this window and has the lobby view connect with what the page gave.
    void HandOver(int logonType);
    static void ShowConfigError();

    CDlgLogonEx* m_pOwner;

private:
    UINT m_nTemplateID;
    UINT m_nBrowserID;
    CWebBrowser2 m_Browser;
};

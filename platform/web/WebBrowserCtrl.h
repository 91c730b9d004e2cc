#pragma once
// The web browser control's window: a child window whose page a web engine draws, in a web host
// program of its own (host/), so that a fault of the engine cannot take the program down and the
// engine's loop stays out of ours. With the X11 presenter the host's view sits in a native window
// at the control's place, moving, resizing, showing and hiding with it; without one (headless) the
// view is off-screen and navigations, events and scripts work the same. Only the addresses of
// WebAddressPolicy.h load; the rest is refused with NavigateError after BeforeNavigate2.

#include "platform/base/CString.h"
#include "platform/mfc/Wnd.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/WebBrowserEvents.h"
#include "platform/web/WebTypes.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::web {
class WebHostLink;
struct HostMessage;
} // namespace platform::web

class CWebBrowserCtrl : public CWnd {
public:
    CWebBrowserCtrl();
    ~CWebBrowserCtrl() override;

    BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Who hears the events (null: nobody); not owned.
    void SetEventSink(CWebBrowserEvents* pEvents) { m_pEvents = pEvents; }

    // Navigates to an address (GBK). navOpenInNewWindow or a target frame "_blank" goes to
    // NewWindow instead; navNoHistory and navNoReadFromCache are taken as hints.
    void Navigate(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr);
    // Shows a page given as text (GBK), as the document of about:blank or of `lpszBaseURL`.
    void LoadFromString(LPCSTR lpszHTML, LPCSTR lpszBaseURL = nullptr);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    // Silent: the page's script dialogs do not show.
    BOOL GetSilent() const { return m_bSilent; }
    void SetSilent(BOOL bSilent);
    CString GetLocationURL() const { return m_strLocation; }
    READYSTATE GetReadyState() const { return m_readyState; }
    BOOL GetBusy() const { return m_readyState == READYSTATE_LOADING; }
    // The page's document; null before a page has begun to load.
    std::shared_ptr<platform::web::CHtmlDocument> GetDocument() const;

    // While BeforeNavigate2 is told: whether that navigation loads into the page itself (its top
    // frame), not into a frame inside the page. The events' frame name cannot say: it is empty both
    // for the page and for a frame that navigates itself. TRUE for navigations the control refuses
    // on its own, and outside the event.
    BOOL IsTopFrameNavigation() const { return m_bTopFrameNavigation ? TRUE : FALSE; }

    // The web host program's process (for tests and diagnostics); -1 when none runs.
    pid_t GetHostProcessId() const;

    // Keeps the engine's view at the control's place and size. The control's own moves call it; a
    // parent's move reaches the control only through its parent calling this, or a short timer.
    void UpdatePlacement();

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnDestroy() override;

private:
    class Scripting;

    // The control's rectangle in its top-level window's window coordinates.
    RECT PlaceInTopLevel() const;
    void StartHost();
    void EndHost();
    void OnHostMessage(const platform::web::HostMessage& message);
    void OnHostEnded();
    void OnBefore(const platform::web::HostMessage& message);
    void OnRightButton(const platform::web::HostMessage& message);
    void OnNewWindowAsked(const std::string& url);
    // The page's script closed the window: WindowClosing, then the page ends unless cancelled.
    void OnClosingAsked();
    void FireNavigateError(const std::string& url, const std::string& frame, DWORD status);
    // A navigation the host cannot do (refused address, no engine): BeforeNavigate2, then the error.
    void RefuseNavigation(const std::string& url, const std::string& frame, DWORD status);
    void Send(const std::string& verb, std::vector<std::string> fields);
    // The program's cookies set since the host last heard of them (InternetCookies.h).
    void SendCookies();

    CWebBrowserEvents* m_pEvents = nullptr;
    BOOL m_bSilent = FALSE;
    CString m_strLocation;
    READYSTATE m_readyState = READYSTATE_UNINITIALIZED;
    std::unique_ptr<platform::web::WebHostLink> m_host;
    std::shared_ptr<Scripting> m_scripting;
    std::vector<std::string> m_folders; // where file addresses may point
    unsigned long m_slot = 0;           // the presenter's native window for the view; 0: off-screen
    RECT m_placed{};
    bool m_placedVisible = false;
    bool m_navigating = false;         // a navigation was asked for and has not ended yet
    std::string m_asked;               // the address of the last navigation asked for (UTF-8)
    bool m_announced = false;          // BeforeNavigate2 has been fired for it
    bool m_bTopFrameNavigation = true; // of the navigation BeforeNavigate2 is telling
    long m_nextScript = 1;
    unsigned long long m_cookiesSent = 0; // the cookie store's generation the host has
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

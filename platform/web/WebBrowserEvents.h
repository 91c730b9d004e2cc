#pragma once
// The events of the web browser control, which its owner receives on the control's thread in the
// order a browser gives them: BeforeNavigate2 for every navigation (also those the control refuses),
// then NavigateComplete2 once the page's document has begun and DocumentComplete once it has
// loaded, or NavigateError instead of both; TitleChange whenever the page's title changes;
// NewWindow when the page asks for a window of its own; WindowClosing when the page's script closes
// the window. Texts are GBK. The defaults do nothing.

#include "platform/base/Types.h"

class CWebBrowserEvents {
public:
    // Setting *pbCancel to TRUE stops the navigation before anything is fetched. The frame is the
    // target a link or form names ("_top", a frame's name); it is empty both for the page and for
    // a frame that navigates itself: the control's IsTopFrameNavigation tells them apart.
    virtual void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) {
        static_cast<void>(lpszURL);
        static_cast<void>(lpszTargetFrameName);
        static_cast<void>(pbCancel);
    }
    virtual void OnNavigateComplete2(LPCSTR lpszURL) { static_cast<void>(lpszURL); }
    virtual void OnDocumentComplete(LPCSTR lpszURL) { static_cast<void>(lpszURL); }
    // dwStatusCode: the HTTP status (400 or more), or one of the INET_E_ codes of WebTypes.h.
    virtual void OnNavigateError(LPCSTR lpszURL, LPCSTR lpszFrame, DWORD dwStatusCode, BOOL* pbCancel) {
        static_cast<void>(lpszURL);
        static_cast<void>(lpszFrame);
        static_cast<void>(dwStatusCode);
        static_cast<void>(pbCancel);
    }
    virtual void OnTitleChange(LPCSTR lpszText) { static_cast<void>(lpszText); }
    // Not cancelled, an http or https page opens in the desktop's browser; nothing else opens.
    virtual void OnNewWindow(LPCSTR lpszURL, BOOL* pbCancel) {
        static_cast<void>(lpszURL);
        static_cast<void>(pbCancel);
    }
    // The top frame's script called window.close(). Setting *pbCancel to TRUE keeps the page; left
    // FALSE, the control ends the page (it shows about:blank) and stays for its owner to close.
    virtual void OnWindowClosing(BOOL bIsChildWindow, BOOL* pbCancel) {
        static_cast<void>(bIsChildWindow);
        static_cast<void>(pbCancel);
    }

protected:
    ~CWebBrowserEvents() = default;
};

#pragma once
// The wrapper of the web browser control that the lobby's dialogs hold, with the lobby's two
// additions: right clicks never reach the page (so it shows no context menu), and the page can be
// asked for the size it wants through its script function "GetSize".

#include "platform/web/WebBrowserCtrl.h"

class CWebBrowser2 : public CWebBrowserCtrl {
public:
    CWebBrowser2() = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The page's preferred size: "GetSize" called with the width of a maximised window answers
    // width * 1000 + height. FALSE without a document, a script or that function, or when the
    // call fails.
    BOOL GetPageSize(long& width, long& height);

    BOOL m_bAllowRButton = FALSE;
};

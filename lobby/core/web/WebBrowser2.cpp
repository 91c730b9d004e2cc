/*
 * Swallows right button presses ahead of the browser control and unpacks the page's size from a
 * single script result.
 */
#include "lobby/core/web/WebBrowser2.h"

#include "platform/user/SystemMetrics.h"

BOOL CWebBrowser2::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONDBLCLK) && !m_bAllowRButton) {
        return TRUE;
    }
    return CWebBrowserCtrl::PreTranslateMessage(pMsg);
}

BOOL CWebBrowser2::GetPageSize(long& width, long& height) {
    const auto document = GetDocument();
    if (document == nullptr) {
        return FALSE;
    }
    const auto result = document->CallFunction(
        "GetSize", {platform::web::ScriptValue::Number(::GetSystemMetrics(SM_CXMAXIMIZED))});
    if (!result) {
        return FALSE;
    }
    // A result of 640480 gives width 640 and height 480, so the packing has room only for heights
    // below 1000.
    const LONG r = result->ToLong();
    width = r / 1000;
    height = r % 1000;
    return TRUE;
}

#include "lobby/core/web/WebBrowser2.h"

#include "platform/user/SystemMetrics.h"

BOOL CWebBrowser2::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONDBLCLK) && !m_bAllowRButton) {
        return TRUE;
    }
    return CWebBrowserCtrl::PreTranslateMessage(pMsg);
}

BOOL CWebBrowser2::GetPageSize(long& width, long& height) {
    // Every object taken here is released on leaving, on every path.
    const auto document = GetDocument();
    if (document == nullptr) {
        return FALSE;
    }
    const auto script = document->GetScript();
    if (script == nullptr) {
        return FALSE;
    }
    DISPID dispId = 0;
    if (script->GetIDsOfNames("GetSize", &dispId) != S_OK) {
        return FALSE;
    }
    platform::web::ScriptValue result;
    const std::vector<platform::web::ScriptValue> args = {
        platform::web::ScriptValue::Number(::GetSystemMetrics(SM_CXMAXIMIZED))};
    if (script->Invoke(dispId, args, &result) != S_OK) {
        return FALSE;
    }
    const LONG r = result.ToLong();
    width = r / 1000;
    height = r % 1000;
    return TRUE;
}

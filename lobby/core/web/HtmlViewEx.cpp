#include "lobby/core/web/HtmlViewEx.h"

#include "platform/user/VirtualKeys.h"

IMPLEMENT_DYNCREATE(CHtmlViewEx, CHtmlView)

BOOL CHtmlViewEx::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        // The character message goes to the page as well, so that Enter submits its form.
        ::TranslateMessage(pMsg);
    }
    return CHtmlView::PreTranslateMessage(pMsg);
}

/*
 * Creates a child window of no size, stretches its first child over the client area on each
 * resize, and paints a centred message in the chat colours where no child covers it. The window
 * has to be sized after Create before anything shows.
 */
#include "lobby/core/widgets/ChatBackWnd.h"

#include "lobby/core/options/LobbyOptions.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowTree.h"

namespace lobby {

BOOL CChatBackWnd::Create(CWnd* parent, UINT id) {
    // WS_CLIPCHILDREN keeps OnPaint from drawing over the hosted view.
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        CRect(0, 0, 0, 0), parent, id);
}

void CChatBackWnd::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(&client);
        HBRUSH back = CreateSolidBrush(g_LobbyOptions.m_crChatBack);
        FillRect(dc, &client, back);
        DeleteObject(back);
        HGDIOBJ old = SelectObject(dc, CSkinResource::m_HFont);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, g_LobbyOptions.m_crChatText);
        DrawText(dc, "信息显示控件不存在，请重新安装大厅", -1, &client,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        // The skin's shared font must leave the DC before EndPaint; it is not deleted here, unlike
        // the brush made above.
        SelectObject(dc, old);
    }
    EndPaint(m_hWnd, &paint);
}

void CChatBackWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // The hosted view covers the whole window.
    if (HWND view = ::GetWindow(m_hWnd, GW_CHILD); view != nullptr) {
        ::MoveWindow(view, 0, 0, cx, cy, TRUE);
    }
}

BEGIN_MESSAGE_MAP(CChatBackWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CChatBackWnd, CWnd)

} // namespace lobby

/*
 * Paints a static label in one pass, with the background brush asked of the parent and the text
 * cut to the width by `DrawText`, in the format that `DrawFormat` builds from the path flag.
 */
#include "platform/skin/StaticFilespec.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"

#include <string>

void CStaticFilespec::SetPath(BOOL pathEllipsis) {
    m_bPathEllipsis = pathEllipsis;
    // Before the window exists only the flag is stored, and the first paint uses it.
    if (m_hWnd != nullptr) {
        Invalidate();
    }
}

UINT CStaticFilespec::DrawFormat() const {
    return DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
           (m_bPathEllipsis ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS);
}

BOOL CStaticFilespec::OnEraseBkgnd(CDC*) {
    return TRUE; // the paint fills the whole label
}

void CStaticFilespec::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    // The parent chooses the label's colours, as it does for its other statics.
    const HWND parent = ::GetParent(m_hWnd);
    // Asked before the text is drawn, because the parent may also set the text colour on this
    // device while it answers.
    HBRUSH brush =
        parent != nullptr
            ? reinterpret_cast<HBRUSH>(::SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(m_hWnd)))
            : nullptr;
    FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    // Keeps the text from painting a box of the device's background colour over the brush.
    SetBkMode(dc, TRANSPARENT);
    const int length = GetWindowTextLength();
    // One character more than the length, for the terminator that `GetWindowText` writes; it is
    // cut off again below.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    DrawText(dc, text.c_str(), length, &client, DrawFormat());
    SelectObject(dc, oldFont);
    EndPaint(m_hWnd, &paint);
}

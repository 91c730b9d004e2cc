/*
 * Paints the combo box's own window: background, border, button, then the window text over them.
 * The constructor loads the skin resources whose brush and colours OnPaint reads, and
 * GetButtonRect settles where the button starts and so where the text must end. The setters store
 * their value and repaint only when a window exists, so they can be called before it is created.
 */
#include "platform/skin/SkinComboBox.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinDraw.h"
#include "platform/skin/SkinResource.h"

CSkinComboBox::CSkinComboBox() {
    CSkinResource::LoadSkinResource();
    m_crBorder = CSkinResource::m_SkinResource.crBorder;
}

BOOL CSkinComboBox::SetButtonImage(LPCSTR path) {
    const BOOL loaded = m_imgButton.LoadImage(path);
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
    return loaded;
}

void CSkinComboBox::SetBorderColor(COLORREF colour) {
    m_crBorder = colour;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

// Leaves one pixel on each side for the border. With a client 100 wide and an image 18 wide the
// button runs from 81 to 99; in a very narrow client its left edge stops at 1.
CRect CSkinComboBox::GetButtonRect() {
    CRect client;
    GetClientRect(&client);
    const int width = m_imgButton.IsNull() ? kPlainButtonWidth : m_imgButton.GetWidth();
    return CRect(std::max<int>(client.left + 1, client.right - 1 - width), client.top + 1, client.right - 1,
                 client.bottom - 1);
}

void CSkinComboBox::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc == nullptr) {
        return;
    }
    const tagSkinResource& skin = CSkinResource::m_SkinResource;
    CRect client;
    GetClientRect(&client);
    // This brush belongs to the shared skin resources and is not deleted here, unlike the border
    // brush below.
    FillRect(dc, &client, skin.hControlBackBrush);
    HBRUSH border = CreateSolidBrush(m_crBorder);
    FrameRect(dc, &client, border);
    DeleteObject(border);

    CRect button = GetButtonRect();
    CDC cdc(dc);
    if (!m_imgButton.IsNull()) {
        // The image is scaled to the button's height; its width is its own unless the client is
        // too narrow.
        m_imgButton.DrawImage(&cdc, button.left, button.top, button.Width(), button.Height());
    } else {
        FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
        CRect edge = button;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        const CPoint centre = button.CenterPoint();
        // Around a centre of (90, 12) the points are (87, 11), (94, 11) and (90, 15), a triangle
        // pointing down.
        const POINT arrow[] = {
            {centre.x - 3, centre.y - 1}, {centre.x + 4, centre.y - 1}, {centre.x, centre.y + 3}};
        const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Polygon(dc, arrow, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }

    char text[256] = {};
    const int length = ::GetWindowText(m_hWnd, text, sizeof text);
    if (length > 0) {
        // Keeps the text off the border and ends it one pixel before the button; a longer text
        // gets an ellipsis.
        CRect area(client.left + 3, client.top + 1, button.left - 1, client.bottom - 1);
        platform::skin::DrawSkinText(dc, text, length, &area,
                                     IsWindowEnabled() ? skin.crControlText : skin.crDisabledText,
                                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    EndPaint(m_hWnd, &paint);
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CSkinComboBox::OnEraseBkgnd(CDC*) {
    return TRUE;
}

BEGIN_MESSAGE_MAP(CSkinComboBox, CComboBox)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinComboBox, CComboBox)

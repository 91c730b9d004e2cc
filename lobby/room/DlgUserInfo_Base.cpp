/*
 * Gives the card's pages their shared window behaviour. Initialisation and each resize pass the
 * client size to OnPageSize, and painting passes it to PaintBackground, so a derived page supplies
 * only layout and background and leaves the messages alone. m_pUser is a plain pointer that
 * nothing here deletes, so the user has to outlive the page.
 */
#include "lobby/room/DlgUserInfo_Base.h"

#include "platform/controls/EditTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDlgUserInfo_Base, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgUserInfo_Base::CDlgUserInfo_Base(UINT templateID, CUserItem* user)
    : CDialog(templateID, nullptr), m_pUser(user) {}

// Ends by calling OnPageSize, so a page that lays out windows of its own must create them before
// it calls this.
BOOL CDlgUserInfo_Base::OnInitDialog() {
    CDialog::OnInitDialog();
    RECT client{};
    GetClientRect(&client);
    OnPageSize(client.right, client.bottom);
    return TRUE;
}

void CDlgUserInfo_Base::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    OnPageSize(cx, cy);
    Invalidate(FALSE);
}

void CDlgUserInfo_Base::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    PaintBackground(dc, client.right, client.bottom);
    EndPaint(m_hWnd, &paint);
}

HBRUSH CDlgUserInfo_Base::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Read-only edits also report as CTLCOLOR_STATIC; the style test leaves them their normal
    // opaque background.
    if (nCtlColor == CTLCOLOR_STATIC && pWnd != nullptr && (pWnd->GetStyle() & ES_READONLY) == 0) {
        // The labels show the page's background through.
        ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CDlgUserInfo_Base::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A read-only box that gains the focus offers its whole text.
    if (HIWORD(wParam) == EN_SETFOCUS) {
        HWND edit = reinterpret_cast<HWND>(lParam);
        if (edit != nullptr && (::GetWindowLong(edit, GWL_STYLE) & ES_READONLY) != 0) {
            ::SendMessage(edit, EM_SETSEL, 0, -1);
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgUserInfo_Base::OnLinkClick(CSkinHyperLink*) {
    // The link opens its page itself; the card makes way for it.
    if (CWnd* card = GetParent()) {
        // Posted, not sent, so the link's click handler finishes before the card starts to close.
        card->PostMessage(WM_CLOSE);
    }
}

platform::DialogTemplate CDlgUserInfo_Base::PageTemplate(UINT templateID) {
    platform::DialogTemplate page;
    page.id = templateID;
    page.style = WS_CHILD;
    page.cx = 211;
    page.cy = 174;
    return page;
}

void CDlgUserInfo_Base::FillPage(HDC dc, int width, int height, COLORREF colour) {
    RECT client{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

std::string CDlgUserInfo_Base::ItemText(int id, int limit) const {
    // One byte more than the limit, for the terminating null that GetDlgItemText writes: a limit
    // of 15 reads up to 15 bytes through a 16-byte buffer, and "abc" is cut back to length 3.
    std::string text(static_cast<std::size_t>(limit) + 1, '\0');
    const int length = GetDlgItemText(id, text.data(), limit + 1);
    text.resize(static_cast<std::size_t>(std::max(0, length)));
    return text;
}

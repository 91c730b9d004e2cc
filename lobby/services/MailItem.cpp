/*
 * Shows one mail as a row that paints itself, and posts clicks to the list page and completed
 * readings to the mail box. SetMail changes the record and Select the highlight, and both reach
 * the screen through OnPaint, which composes the row in memory before copying it to the window. A
 * click on an unread mail also starts a timer, which deselecting cancels. The row keeps only a
 * pointer to the mail, so the record has to outlive its stay here, until SetMail passes another or
 * null.
 */
#include "lobby/services/MailItem.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/MailCommon.h"
#include "platform/base/Gbk.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

// A COLORREF keeps red in its lowest byte, so the hex values at the right read in the reverse
// order of the RGB arguments.
constexpr COLORREF kRowBack = RGB(0xB6, 0xDA, 0xEB);      // 0xEBDAB6
constexpr COLORREF kSelectedBack = RGB(0x2B, 0x83, 0xD4); // 0xD4832B
constexpr COLORREF kText = RGB(0x15, 0x59, 0x40);         // 0x405915
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr UINT_PTR kPropTool = 1;

// The split line and the prop frame every row draws, loaded once.
struct SharedPictures {
    SharedPictures() {
        splitLine.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\MAIL_SPLIT_LINE.bmp"));
        propBack.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_MAIL_PROP.bmp"));
    }
    CImageEx splitLine;
    CImageEx propBack;
};

SharedPictures& Shared() {
    // Built on the first call and kept until the program ends, so the pictures remain those of the
    // skin path in force at that moment.
    static SharedPictures pictures;
    return pictures;
}

void DrawLine(HDC dc, const std::string& text, RECT area, COLORREF colour) {
    ::SetTextColor(dc, colour);
    // DT_NOPREFIX shows an ampersand in a title as it is instead of underlining the next letter;
    // text too long for its area ends in an ellipsis.
    DrawText(dc, text.c_str(), -1, &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

} // namespace

BEGIN_MESSAGE_MAP(CMailItem, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CMailItem::CreateRow(CWnd* page, int index) {
    // Row 2 covers y 80 to 120 and gets control id 1026. RowIndex recovers the index from that id.
    const RECT rect{0, index * MAIL_ITEM_HEIGHT, MAIL_ITEM_WIDTH, (index + 1) * MAIL_ITEM_HEIGHT};
    // Without SS_NOTIFY a static control lets mouse presses fall through to its parent, and
    // OnLButtonDown would not run.
    if (!Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, page,
                static_cast<UINT>(MAIL_ITEM_FIRST_ID + index))) {
        return FALSE;
    }
    // Loads the shared pictures now instead of during the first paint.
    Shared();
    m_ToolTip.Create(this);
    m_ToolTip.Activate(TRUE);
    return TRUE;
}

LRESULT CMailItem::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_ToolTip.GetSafeHwnd() != nullptr && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        // RelayEvent needs a MSG, which a window procedure does not receive, so one is rebuilt
        // with its time and point left zero.
        MSG msg{m_hWnd, message, wParam, lParam, 0, {}};
        m_ToolTip.RelayEvent(&msg);
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

void CMailItem::SetMail(const tagMailInfo* mail) {
    m_pMail = mail;
    // The old tip, name and picture go first, so nothing of the previous mail remains when the new
    // one is null or has no prop.
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        m_ToolTip.DelTool(this, kPropTool);
    }
    m_szPropName[0] = '\0';
    m_imgProp.DestroyImage();
    IPropertyOperate* props = g_GlobalSettings.GetPropsClient();
    if (mail != nullptr && mail->dwPropID != 0 && props != nullptr) {
        char picture[260]{};
        props->GetPropInfo(static_cast<int>(mail->dwPropID), picture, sizeof picture, m_szPropName,
                           sizeof m_szPropName);
        // Both buffers are terminated here, whatever the client wrote into them.
        picture[sizeof picture - 1] = '\0';
        m_szPropName[sizeof m_szPropName - 1] = '\0';
        if (m_imgProp.LoadImage(picture) && m_ToolTip.GetSafeHwnd() != nullptr) {
            CImageEx& back = Shared().propBack;
            // The same place where PaintRow draws the prop frame, at (1, 0); the two have to move
            // together.
            const RECT tool{1, 0, 1 + back.GetWidth(), back.GetHeight()};
            m_ToolTip.AddTool(this, m_szPropName, &tool, kPropTool);
        }
    }
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CMailItem::Select(BOOL selected) {
    // A row deselected after 1500 of the 2000 ms posts no WM_MAIL_READ, and a later click counts
    // from zero again.
    if (!selected && m_bReadTimer) {
        KillTimer(IDT_MAIL_ITEM_READ);
        m_bReadTimer = FALSE;
    }
    if (m_bSelected != selected) {
        m_bSelected = selected;
        Invalidate(FALSE);
    }
}

void CMailItem::OnLButtonDown(UINT, CPoint) {
    const LONG id = m_pMail != nullptr ? m_pMail->lMailID : 0;
    // Posted, not sent, so the page reacts only after this handler has selected the row and
    // started the timer. An empty row reports id 0.
    GetParent()->PostMessage(WM_MAIL_SELECT, MailSelectParam(RowIndex(), m_pMail != nullptr),
                             static_cast<LPARAM>(id));
    Select(TRUE);
    // A second click during the count must not set the timer again, as that would restart the two
    // seconds.
    if (m_pMail != nullptr && m_pMail->cbRead == 0 && !m_bReadTimer) {
        SetTimer(IDT_MAIL_ITEM_READ, MAIL_ITEM_READ_MS, nullptr);
        m_bReadTimer = TRUE;
    }
}

void CMailItem::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_MAIL_ITEM_READ) {
        CStatic::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed; stopping it here gives one message for each
    // count.
    KillTimer(IDT_MAIL_ITEM_READ);
    m_bReadTimer = FALSE;
    if (m_pMail != nullptr) {
        // The list page's parent is the mail box.
        GetParent()->GetParent()->PostMessage(WM_MAIL_READ, static_cast<WPARAM>(RowIndex()),
                                              static_cast<LPARAM>(m_pMail->lMailID));
    }
}

BOOL CMailItem::OnEraseBkgnd(CDC*) {
    // OnPaint covers the whole client area, so erasing first would only cause flicker.
    return TRUE;
}

void CMailItem::OnPaint() {
    PAINTSTRUCT ps{};
    const HDC window = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    const int width = std::max<int>(1, client.right);
    const int height = std::max<int>(1, client.bottom);
    const HDC memory = CreateCompatibleDC(window);
    // Made from the window's DC because a new memory DC holds a monochrome bitmap, and a surface
    // compatible with that would have no colours.
    const HBITMAP surface = CreateCompatibleBitmap(window, width, height);
    const HGDIOBJ oldSurface = SelectObject(memory, surface);
    PaintRow(memory, width, height);
    ::BitBlt(window, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, oldSurface);
    DeleteObject(surface);
    DeleteDC(memory);
    ::EndPaint(m_hWnd, &ps);
}

void CMailItem::PaintRow(HDC dc, int width, int height) {
    CDC cdc(dc);
    const RECT all{0, 0, width, height};
    const HBRUSH back = CreateSolidBrush(kRowBack);
    FillRect(dc, &all, back);
    DeleteObject(back);
    SharedPictures& shared = Shared();
    if (!shared.splitLine.IsNull()) {
        shared.splitLine.DrawImage(&cdc, 0, MAIL_ITEM_HEIGHT - shared.splitLine.GetHeight());
    }
    if (m_bSelected) {
        // In a row 40 high the band fills y 0 to 36, leaving the lowest three pixels, where the
        // split line sits, uncovered.
        const RECT band{0, 0, width, height - 3};
        const HBRUSH selected = CreateSolidBrush(kSelectedBack);
        FillRect(dc, &band, selected);
        DeleteObject(selected);
    }
    if (!shared.propBack.IsNull()) {
        shared.propBack.DrawImage(&cdc, 1, 0);
    }
    // An empty row still shows its background, split line, highlight and prop frame.
    if (m_pMail == nullptr) {
        return;
    }
    if (m_pMail->dwPropID != 0 && !m_imgProp.IsNull()) {
        m_imgProp.DrawImage(&cdc, 3, 2);
    }
    const HGDIOBJ oldFont = SelectObject(dc, CSkinResource::m_HFont);
    SetBkMode(dc, TRANSPARENT);
    // White replaces the normal text colour on the highlight; the red entries below stay red
    // either way.
    const COLORREF text = m_bSelected ? RGB(255, 255, 255) : kText;
    DrawLine(dc, "标题:" + MailText(m_pMail->szTitle), RECT{46, 2, 270, 15}, text);
    if (m_pMail->cbSystemMail != 0) {
        DrawLine(dc, "系统邮件", RECT{46, 20, 120, 32}, kRed);
    } else {
        DrawLine(dc, "发件人:" + MailText(m_pMail->szSenderName), RECT{46, 20, 155, 32}, text);
    }
    if (m_pMail->cbRead != 0) {
        DrawLine(dc, "已读", RECT{164, 20, 190, 32}, text);
    } else {
        DrawLine(dc, "未读", RECT{164, 20, 190, 32}, kRed);
    }
    if (m_pMail->cbHasDate != 0) {
        // Shows at most the first 11 bytes; a shorter date is taken whole.
        DrawLine(dc, MailText(m_pMail->szDate).substr(0, 11), RECT{192, 20, 262, 32}, text);
    }
    SelectObject(dc, oldFont);
}

/*
 * Lets the user write a mail, attach an item and coins, and send it through the current room. The
 * input fields hold the text until OnSend gathers it into m_Mail, asks for confirmation and passes
 * the record on. OnSendResult hides the window and empties the fields when the server confirms. A
 * left click on the attachment square picks an item into m_nPropID and m_imgProp, and a right
 * click or the next showing of the window drops it. The recipient field shows a placeholder while
 * empty, which the focus and show handlers take out and put back.
 */
#include "lobby/services/DlgMailSend.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/bitmaps/BitmapRegion.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/HandCursor.h"
#include "lobby/services/MailCommon.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/Focus.h"
#include "platform/user/User.h"

#include <cstdlib>
#include <iterator>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kFieldBack = RGB(0xCF, 0xE1, 0xE9); // 0xE9E1CF

// Runs once for the whole program through the static initializer, and before CreateWindowOnce
// needs the template.
void RegisterTemplate() {
    static const bool registered = [] {
        constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
        constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        platform::DialogTemplate t;
        t.id = IDD_MAIL_SEND;
        t.style = WS_POPUP;
        t.fontPoints = 9;
        t.cx = 211;
        t.cy = 334;
        t.controls = {
            MailControl(IDC_MAIL_SEND_RECIPIENT, "Edit", "", kField, 63, 36, 207, 18),
            MailControl(IDC_MAIL_SEND_TITLE, "Edit", "", kField, 63, 63, 207, 18),
            MailControl(IDC_MAIL_SEND_BODY, "Edit", "",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                            ES_WANTRETURN,
                        13, 90, 258, 176),
            MailControl(IDC_MAIL_SEND_COUNT, "Edit", "0", kField | ES_NUMBER, 96, 279, 36, 15),
            MailControl(IDC_MAIL_SEND_COINS, "Edit", "0", kField | ES_NUMBER, 174, 279, 81, 15),
            MailControl(IDC_MAIL_SEND_INBOX, "Button", "收件箱", kButton, 117, 330, 72, 24),
            MailControl(IDC_MAIL_SEND_SEND, "Button", "发送", kButton, 198, 330, 72, 24),
            MailControl(IDC_MAIL_SEND_CLOSE, "Button", "", kButton, 258, 3, 22, 18),
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgMailSend, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_SHOWWINDOW()
ON_WM_SETCURSOR()
ON_EN_SETFOCUS(IDC_MAIL_SEND_RECIPIENT, &CDlgMailSend::OnRecipientFocus)
END_MESSAGE_MAP()

CDlgMailSend::CDlgMailSend() : CDialog(IDD_MAIL_SEND, nullptr) {
    RegisterTemplate();
}

// Destroys the window while the members its handlers use are alive, then the brush, which the edit
// fields may ask for as long as the window exists.
CDlgMailSend::~CDlgMailSend() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (m_hEditBrush != nullptr) {
        DeleteObject(m_hEditBrush);
    }
}

// A window that exists already counts as success, so callers can call this before each use and
// keep what was typed.
BOOL CDlgMailSend::CreateWindowOnce() {
    return m_hWnd != nullptr || Create(IDD_MAIL_SEND, nullptr);
}

BOOL CDlgMailSend::OnInitDialog() {
    CDialog::OnInitDialog();
    const UINT scaled[] = {IDC_MAIL_SEND_CLOSE, IDC_MAIL_SEND_RECIPIENT, IDC_MAIL_SEND_TITLE,
                           IDC_MAIL_SEND_BODY,  IDC_MAIL_SEND_COUNT,     IDC_MAIL_SEND_COINS,
                           IDC_MAIL_SEND_INBOX, IDC_MAIL_SEND_SEND};
    ScaleControlsForDpi(this, scaled, static_cast<int>(std::size(scaled)), TRUE);
    m_imgBack.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\MAIL_SEND_BG.BMP"));
    m_imgPropBack.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_MAIL_PROP.BMP"));
    m_btnClose.SubclassDlgItem(IDC_MAIL_SEND_CLOSE, this);
    m_btnClose.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Common\\BTN_DLG_CLOSE.BMP"), TRUE);
    for (auto [button, id] :
         {std::pair{&m_btnInbox, IDC_MAIL_SEND_INBOX}, std::pair{&m_btnSend, IDC_MAIL_SEND_SEND}}) {
        button->SubclassDlgItem(id, this);
        button->SetButtonImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BTN_MAIL.BMP"), FALSE);
        button->SetTextColor(RGB(255, 255, 255));
    }
    // The fields keep the sizes the server's record allows; the count and the coins are small
    // fields over the background (their height fits the 12-pixel font).
    CRect field;
    // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
    // coordinates, so the corner is converted first. This comes after the DPI scaling and keeps
    // the scaled position; only the size is set anew.
    GetDlgItem(IDC_MAIL_SEND_COINS)->GetWindowRect(&field);
    ScreenToClient(&field);
    GetDlgItem(IDC_MAIL_SEND_COINS)
        ->SetWindowPos(nullptr, field.left, field.top, 80, 14, SWP_NOZORDER | SWP_NOACTIVATE);
    GetDlgItem(IDC_MAIL_SEND_COUNT)->GetWindowRect(&field);
    ScreenToClient(&field);
    GetDlgItem(IDC_MAIL_SEND_COUNT)
        ->SetWindowPos(nullptr, field.left, field.top, 35, 14, SWP_NOZORDER | SWP_NOACTIVATE);
    // The limits also keep the later conversions in range: nine digits reach 999999999, which fits
    // a 32-bit integer, and two digits reach 99, which fits the one-byte count.
    GetDlgItem(IDC_MAIL_SEND_COINS)->SendMessage(EM_LIMITTEXT, 9);
    GetDlgItem(IDC_MAIL_SEND_COUNT)->SendMessage(EM_LIMITTEXT, 2);
    GetDlgItem(IDC_MAIL_SEND_TITLE)->SendMessage(EM_LIMITTEXT, 64);
    m_editBody.SubclassDlgItem(IDC_MAIL_SEND_BODY, this);
    m_editBody.SetLimitText(512);
    SetDlgItemText(IDC_MAIL_SEND_RECIPIENT, MAIL_RECIPIENT_PLACEHOLDER);
    m_editBody.SetBKColor(kFieldBack, kFieldBack, RGB(255, 255, 255));
    m_editBody.SetTextColor(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 0, 0));
    if (!m_imgBack.IsNull()) {
        // The window takes the picture's size before CenterWindow below, which would otherwise
        // centre the template's size. The region belongs to the system once it is set.
        SetWindowPos(nullptr, 0, 0, m_imgBack.GetWidth(), m_imgBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowRgn(m_hWnd, CreateRegionFromBitmap(m_imgBack.GetBitmap(), kKey, 0), TRUE);
    }
    CenterWindow();
    SetWindowText("写邮件");
    return TRUE;
}

// A null name leaves the recipient field as it is, which is what a plain compose passes on. The
// reply flag is kept even without a window, since OnPaint reads it later, while a name given
// without a window is dropped.
void CDlgMailSend::SetRecipient(LPCSTR name, BOOL reply) {
    if (m_hWnd != nullptr && name != nullptr) {
        SetDlgItemText(IDC_MAIL_SEND_RECIPIENT, name);
    }
    if (m_bReply != reply) {
        m_bReply = reply;
        if (m_hWnd != nullptr) {
            // The same rectangle as in OnPaint, so change both together. The repaint draws the
            // background picture first, and that removes an old mark without erasing.
            const RECT mark{55, 7, 130, 25};
            InvalidateRect(&mark, FALSE);
        }
    }
}

// Only a result of the sent kind counts, and only while the window exists; anything else leaves
// the typed mail alone. The recipient is kept for a further mail.
void CDlgMailSend::OnSendResult(const tagMailResult& result) {
    if (m_hWnd == nullptr || result.cbKind != MAIL_RESULT_SENT) {
        return;
    }
    g_GlobalSettings.ShowMessageBox(nullptr, "邮件已发送成功", "提示", MB_ICONINFORMATION);
    // The message box runs a modal loop in which the window may have been destroyed, so the handle
    // is checked again before the fields are touched.
    if (m_hWnd == nullptr) {
        return;
    }
    ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_MAIL_SEND_TITLE, "");
    SetDlgItemText(IDC_MAIL_SEND_BODY, "");
    SetDlgItemText(IDC_MAIL_SEND_COUNT, "0");
    SetDlgItemText(IDC_MAIL_SEND_COINS, "0");
}

// Reads at most 1023 bytes and the terminator, which is more than the 512 and 64 that the body and
// title are limited to.
std::string CDlgMailSend::ItemText(int id) const {
    char text[1024]{};
    GetDlgItemText(id, text, sizeof text);
    return text;
}

// The checks go from room to recipient to title, and the first that fails shows its notice and
// ends the sending. An empty body is allowed. The texts are copied before the question, while the
// coins and the count are read after it. The fields are not cleared here but in OnSendResult, so
// the mail is still there if no confirmation comes.
void CDlgMailSend::OnSend() {
    // Mail goes through a room's link: without one nothing could go, so the player hears so
    // before he is asked to confirm.
    if (GetMailRoom() == nullptr) {
        ShowMailNotice(MAIL_NEEDS_ROOM);
        return;
    }
    // m_Mail is a member used again for each mail, so it is cleared to keep values of the last one
    // out of the record.
    std::memset(&m_Mail, 0, sizeof m_Mail);
    platform::CopyGbk(m_Mail.szRecipient, ItemText(IDC_MAIL_SEND_RECIPIENT));
    platform::CopyGbk(m_Mail.szTitle, ItemText(IDC_MAIL_SEND_TITLE));
    platform::CopyGbk(m_Mail.szBody, ItemText(IDC_MAIL_SEND_BODY));
    if (m_Mail.szRecipient[0] == '\0') {
        ShowMailNotice("请填写收件人");
        GetDlgItem(IDC_MAIL_SEND_RECIPIENT)->SetFocus();
        return;
    }
    // The placeholder is ordinary text in the field, so without this comparison it would be sent
    // as the recipient's name.
    if (std::strcmp(m_Mail.szRecipient, MAIL_RECIPIENT_PLACEHOLDER) == 0) {
        ShowMailNotice("请填写收件人");
        return;
    }
    if (m_Mail.szTitle[0] == '\0') {
        GetDlgItem(IDC_MAIL_SEND_TITLE)->SetFocus();
        ShowMailNotice("主题不能为空");
        return;
    }
    GetDlgItem(IDC_MAIL_SEND_TITLE)->SetFocus();
    // The box is evaluated first and the handle after it, so a window destroyed during the
    // question stops the sending even after a yes.
    if (g_GlobalSettings.ShowMessageBox(nullptr, "确实要发送邮件吗？",
                                        "提示:", MB_YESNO | MB_ICONINFORMATION) != IDYES ||
        m_hWnd == nullptr) {
        return;
    }
    // An empty field converts to 0, which means no coins or no items.
    m_Mail.lCoins = std::atoi(ItemText(IDC_MAIL_SEND_COINS).c_str());
    m_Mail.cbPropCount = static_cast<BYTE>(std::atoi(ItemText(IDC_MAIL_SEND_COUNT).c_str()));
    // A count of 0 cancels the item: with one picked and "0" in the field, the record carries item
    // id 0.
    m_Mail.dwPropID = m_Mail.cbPropCount != 0 ? static_cast<DWORD>(m_nPropID) : 0;
    m_Mail.dwSenderUserID = g_GlobalSettings.m_LogonUser.dwUserID;
    platform::CopyGbk(m_Mail.szSenderName, MailText(g_GlobalSettings.m_LogonUser.szAccount));
    if (IMailRoom* room = GetMailRoom()) {
        room->SendMailSend(m_Mail);
    } else {
        ShowMailNotice(MAIL_NEEDS_ROOM); // the room closed while the question was open
    }
}

BOOL CDlgMailSend::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_MAIL_SEND_SEND:
            OnSend();
            return TRUE;
        // Opens the mail box through the control bar and leaves this window and its text as they
        // are.
        case IDC_MAIL_SEND_INBOX:
            if (g_pControlBar != nullptr) {
                g_pControlBar->ShowMailBox();
            }
            return TRUE;
        case IDC_MAIL_SEND_CLOSE:
            OnCancel();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Hides without clearing, so the typed texts are there at the next showing; the attached item is
// dropped then by OnShowWindow.
void CDlgMailSend::OnCancel() {
    ShowWindow(SW_HIDE);
}

// Empties the field only when it holds exactly the placeholder, so a typed name or one set by
// SetRecipient survives a change of focus.
void CDlgMailSend::OnRecipientFocus() {
    if (ItemText(IDC_MAIL_SEND_RECIPIENT) == MAIL_RECIPIENT_PLACEHOLDER) {
        SetDlgItemText(IDC_MAIL_SEND_RECIPIENT, "");
    }
}

void CDlgMailSend::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow) {
        return;
    }
    // Done before the focus test below, which looks for the placeholder this line may just have
    // put in.
    if (ItemText(IDC_MAIL_SEND_RECIPIENT).empty()) {
        SetDlgItemText(IDC_MAIL_SEND_RECIPIENT, MAIL_RECIPIENT_PLACEHOLDER);
    }
    // The placeholder goes when the field gains the focus: a field that holds it already would
    // keep it under the typed name, so the focus waits in the title.
    if (::GetFocus() == GetDlgItem(IDC_MAIL_SEND_RECIPIENT)->m_hWnd &&
        ItemText(IDC_MAIL_SEND_RECIPIENT) == MAIL_RECIPIENT_PLACEHOLDER) {
        GetDlgItem(IDC_MAIL_SEND_TITLE)->SetFocus();
    }
    DropProp();
}

// Forgets the item's id and picture and repaints only the square. The background needs no erasing
// because OnPaint draws it again.
void CDlgMailSend::DropProp() {
    m_nPropID = 0;
    m_imgProp.DestroyImage();
    const CRect square = AttachmentRect();
    InvalidateRect(&square, FALSE);
}

void CDlgMailSend::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!DragByMailStrip(*this, point)) {
        CDialog::OnLButtonDown(nFlags, point);
    }
}

// A click counts only inside the attachment square and with a property client at hand; otherwise
// the base class gets it. The client returns the id of the item and fills in its picture path and
// name.
void CDlgMailSend::OnLButtonUp(UINT nFlags, CPoint point) {
    IPropertyOperate* props = g_GlobalSettings.GetPropsClient();
    if (!AttachmentRect().PtInRect(point) || props == nullptr) {
        CDialog::OnLButtonUp(nFlags, point);
        return;
    }
    char picture[260]{};
    m_szPropName[0] = '\0';
    m_nPropID = props->GetPropInfo(0, picture, sizeof picture, m_szPropName, sizeof m_szPropName);
    // Both buffers are closed by hand, so a text that fills its buffer to the end still has a
    // terminator before it is used.
    picture[sizeof picture - 1] = '\0';
    m_szPropName[sizeof m_szPropName - 1] = '\0';
    // The old picture goes first in any case, so an id of 0 leaves the square without one.
    m_imgProp.DestroyImage();
    if (m_nPropID != 0) {
        m_imgProp.LoadImage(picture);
    }
    SetDlgItemText(IDC_MAIL_SEND_COUNT, "1");
    const CRect square = AttachmentRect();
    InvalidateRect(&square, FALSE);
}

void CDlgMailSend::OnRButtonUp(UINT nFlags, CPoint point) {
    if (AttachmentRect().PtInRect(point)) {
        DropProp();
        return;
    }
    CDialog::OnRButtonUp(nFlags, point);
}

BOOL CDlgMailSend::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // When the hand cursor has been set, the base class must not run, as its default handling
    // would put another cursor in its place.
    return SetHandCursorOver(*this, pWnd, AttachmentRect()) || CDialog::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CDlgMailSend::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// Draws from back to front: the window picture, the frame of the square, the square's background,
// then the item two pixels further in and the reply mark. Changing the order would cover the item
// or the mark.
void CDlgMailSend::OnPaint() {
    PAINTSTRUCT ps{};
    CDC dc(::BeginPaint(m_hWnd, &ps));
    if (!m_imgBack.IsNull()) {
        m_imgBack.DrawImage(&dc, 0, 0);
    }
    CRect square = AttachmentRect();
    const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc.m_hDC, &square, black);
    DeleteObject(black);
    if (!m_imgPropBack.IsNull()) {
        m_imgPropBack.DrawImage(&dc, 13, 274);
    }
    if (!m_imgProp.IsNull()) {
        m_imgProp.DrawImage(&dc, 15, 276);
    }
    if (m_bReply) {
        // The caption font is shared by the skin, so it is only selected for the text and the old
        // one is put back before the device context is released.
        const HGDIOBJ old = SelectObject(dc.m_hDC, CSkinResource::m_HCaptionFont);
        SetBkMode(dc.m_hDC, TRANSPARENT);
        ::SetTextColor(dc.m_hDC, RGB(255, 255, 255));
        RECT mark{55, 7, 130, 25};
        DrawText(dc.m_hDC, "(回复)", -1, &mark, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc.m_hDC, old);
    }
    ::EndPaint(m_hWnd, &ps);
}

HBRUSH CDlgMailSend::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The body is left out because it got its own colours in OnInitDialog. The recipient, title,
    // count and coins fields share one brush, made on first use and freed in the destructor.
    if (nCtlColor == CTLCOLOR_EDIT && pWnd != nullptr && pWnd->GetDlgCtrlID() != IDC_MAIL_SEND_BODY) {
        if (m_hEditBrush == nullptr) {
            m_hEditBrush = CreateSolidBrush(kFieldBack);
        }
        SetBkMode(pDC->m_hDC, TRANSPARENT);
        ::SetTextColor(pDC->m_hDC, CSkinResource::m_SkinResource.crText);
        return m_hEditBrush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

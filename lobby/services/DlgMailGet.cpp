/*
 * Holds the mails received from the server and lets the user read, answer and delete them. Mails
 * enter through AddMail and are kept newest first in m_arrMails; the list page shows them and
 * posts back which one was clicked, which sets m_pSelected and fills the text view. The buttons
 * only send requests through the current room, and OnMailResult changes the list when the answer
 * comes. The list page and m_pSelected point into m_arrMails, so a mail's selection is cleared
 * before the mail is removed and ShowList is called after it.
 */
#include "lobby/services/DlgMailGet.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/bitmaps/BitmapRegion.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/MailCommon.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/User.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kTextBack = RGB(0xB6, 0xDA, 0xEB); // 0xEBDAB6
constexpr COLORREF kStaticBack = RGB(0xE7, 0xE7, 0xE7);
constexpr char kNoSelection[] = "请先选择邮件";

// The static initializer runs on the first call only, so the template is registered once however
// many times the constructor runs. It has to be there before CreateBox, which looks the dialog up
// by its id.
void RegisterTemplate() {
    static const bool registered = [] {
        constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
        platform::DialogTemplate t;
        t.id = IDD_MAIL_GET;
        t.style = WS_POPUP;
        t.fontPoints = 9;
        t.cx = 205;
        t.cy = 286;
        t.controls = {
            MailControl(IDC_MAIL_CLOSE, "Button", "", kButton, 258, 3, 22, 18),
            MailControl(IDC_MAIL_PREV, "Button", "上一页", kButton, 13, 245, 60, 21),
            MailControl(IDC_MAIL_PAGE, "Static", "", WS_CHILD | WS_VISIBLE | SS_CENTER, 78, 249, 128, 15),
            MailControl(IDC_MAIL_NEXT, "Button", "下一页", kButton, 211, 245, 60, 21),
            MailControl(IDC_MAIL_TEXT, "Edit", "",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 13,
                        272, 258, 111),
            // Four characters need more than the two of 回复: the row shares its width by the texts.
            MailControl(IDC_MAIL_TAKE, "Button", "获取附件", kButton, 10, 392, 54, 21),
            MailControl(IDC_MAIL_DELETE, "Button", "删除邮件", kButton, 67, 392, 54, 21),
            MailControl(IDC_MAIL_DELETE_ALL, "Button", "全部删除", kButton, 124, 392, 54, 21),
            MailControl(IDC_MAIL_REPLY, "Button", "回复", kButton, 182, 392, 42, 21),
            MailControl(IDC_MAIL_COMPOSE, "Button", "发邮件", kButton, 228, 392, 46, 21),
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgMailGet, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_MAIL_SELECT, &CDlgMailGet::OnMailSelect)
ON_MESSAGE(WM_MAIL_READ, &CDlgMailGet::OnMailRead)
END_MESSAGE_MAP()

CDlgMailGet::CDlgMailGet() : CDialog(IDD_MAIL_GET, nullptr) {
    RegisterTemplate();
}

// The window goes while the members its messages use are still alive, and the brush goes last,
// because a living window could still ask OnCtlColor for it.
CDlgMailGet::~CDlgMailGet() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (m_hStaticBrush != nullptr) {
        DeleteObject(m_hStaticBrush);
    }
}

// A second call keeps the window that is there and reports success.
BOOL CDlgMailGet::CreateBox() {
    if (m_hWnd == nullptr && !Create(IDD_MAIL_GET, nullptr)) {
        return FALSE;
    }
    return TRUE;
}

// Mails may have arrived before the window existed, since AddMail works without one. That is why
// the list is handed to the page again here, and the page text is written after it, when the page
// count is known.
BOOL CDlgMailGet::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dlgList.CreatePage(this);
    const UINT scaled[] = {IDC_MAIL_CLOSE, IDC_MAIL_PREV,      IDC_MAIL_NEXT, IDC_MAIL_PAGE,
                           IDC_MAIL_TEXT,  IDC_MAIL_COMPOSE,   IDC_MAIL_TAKE, IDC_MAIL_DELETE,
                           IDC_MAIL_REPLY, IDC_MAIL_DELETE_ALL};
    ScaleControlsForDpi(this, scaled, static_cast<int>(std::size(scaled)), TRUE);
    const struct {
        CCoolButtonEx& button;
        int id;
    } buttons[] = {{m_btnDeleteAll, IDC_MAIL_DELETE_ALL},
                   {m_btnCompose, IDC_MAIL_COMPOSE},
                   {m_btnPrev, IDC_MAIL_PREV},
                   {m_btnNext, IDC_MAIL_NEXT},
                   {m_btnTakeAttachment, IDC_MAIL_TAKE},
                   {m_btnDelete, IDC_MAIL_DELETE},
                   {m_btnReply, IDC_MAIL_REPLY}};
    for (const auto& entry : buttons) {
        entry.button.SubclassDlgItem(entry.id, this);
        entry.button.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BTN_MAIL.BMP"), FALSE);
        entry.button.SetTextColor(RGB(255, 255, 255));
    }
    m_btnClose.SubclassDlgItem(IDC_MAIL_CLOSE, this);
    m_btnClose.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Common\\BTN_DLG_CLOSE.BMP"), TRUE);
    m_editText.SubclassDlgItem(IDC_MAIL_TEXT, this);
    m_editText.SetBKColor(kTextBack, kTextBack, RGB(255, 255, 255));
    m_editText.SetTextColor(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 0, 0));
    if (m_imgBack.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\MAIL_GET_BG.BMP"))) {
        // The window takes the picture's size before it is centred, as centring depends on the
        // final size.
        SetWindowPos(nullptr, 0, 0, m_imgBack.GetWidth(), m_imgBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterWindow();
        // After a successful SetWindowRgn the system owns the region, so it is not deleted here.
        SetWindowRgn(m_hWnd, CreateRegionFromBitmap(m_imgBack.GetBitmap(), kKey, 0), TRUE);
    } else {
        CenterWindow();
    }
    SetWindowText("邮件");
    m_dlgList.SetList(&m_arrMails, TRUE);
    SetDlgItemText(IDC_MAIL_PAGE, PageText().c_str());
    return TRUE;
}

std::string CDlgMailGet::PageText() const {
    return platform::FormatString("第%d页,共%d页", m_dlgList.GetCurrentPage(), m_dlgList.GetPageCount());
}

// Every change in the number of mails ends here: the page drops its old pointers and the label
// follows the new page count. Without a window the list is still handed on, and only the label is
// left out.
void CDlgMailGet::ShowList(BOOL reset) {
    m_dlgList.SetList(&m_arrMails, reset);
    if (m_hWnd != nullptr) {
        SetDlgItemText(IDC_MAIL_PAGE, PageText().c_str());
    }
}

// Returns null when no mail has the id. The pointer is good only until that mail is removed, so
// code that runs a modal loop keeps the id and asks again.
tagMailInfo* CDlgMailGet::FindMail(LONG id) {
    const auto held =
        std::find_if(m_arrMails.begin(), m_arrMails.end(),
                     [id](const std::unique_ptr<tagMailInfo>& mail) { return mail->lMailID == id; });
    return held != m_arrMails.end() ? held->get() : nullptr;
}

// A mail with a held id is overwritten inside its own object, so its address stays the same, the
// pointers in the rows and m_pSelected remain valid, and a repaint is enough. A new mail goes to
// the front and brings the list back to page 1.
BOOL CDlgMailGet::AddMail(const tagMailInfo& mail) {
    if (tagMailInfo* held = FindMail(mail.lMailID)) {
        *held = mail;
        if (m_dlgList.GetSafeHwnd() != nullptr) {
            m_dlgList.Invalidate(FALSE);
            for (int k = 0; k < MAIL_ROWS_PER_PAGE; ++k) {
                m_dlgList.GetRow(k).Invalidate(FALSE);
            }
        }
        return TRUE;
    }
    m_arrMails.insert(m_arrMails.begin(), std::make_unique<tagMailInfo>(mail));
    // The new mail is in already, so the size is 256 at most here and dropping one restores the
    // limit of 255. The last element is the one that has been held longest. If it is the selected
    // one, the selection must go first, or m_pSelected would point to freed memory.
    if (m_arrMails.size() > MAIL_MOST_HELD) {
        if (m_pSelected == m_arrMails.back().get()) {
            ClearSelection();
        }
        m_arrMails.pop_back();
    }
    ShowList(TRUE);
    return TRUE;
}

BOOL CDlgMailGet::ClearMails() {
    ClearSelection();
    m_arrMails.clear();
    ShowList(TRUE);
    return TRUE;
}

// Looks at the ids and not at the order, because the list is ordered by arrival. Starting from 0
// means an empty list gives 0.
LONG CDlgMailGet::GetNewestMailID() const {
    LONG newest = 0;
    for (const auto& mail : m_arrMails) {
        newest = std::max(newest, mail->lMailID);
    }
    return newest;
}

// This is where the server's answers reach the list. A delete removes one mail, or all of them for
// MAIL_ID_ALL; a take empties the attachment fields but keeps the mail. An id that is not held
// changes nothing, and other kinds are ignored.
BOOL CDlgMailGet::OnMailResult(const tagMailResult& result) {
    if (result.cbKind == MAIL_RESULT_DELETED) {
        if (result.lMailID == MAIL_ID_ALL) {
            return ClearMails();
        }
        const auto held = std::find_if(m_arrMails.begin(), m_arrMails.end(),
                                       [&](const auto& mail) { return mail->lMailID == result.lMailID; });
        if (held != m_arrMails.end()) {
            // Compared before the erase, since the erase frees the mail that m_pSelected may point
            // to.
            if (m_pSelected == held->get()) {
                ClearSelection();
            }
            m_arrMails.erase(held);
            // No reset here, so the user stays on the page he was on, or moves to the last page if
            // his own has vanished.
            ShowList(FALSE);
        }
    } else if (result.cbKind == MAIL_RESULT_TAKEN) {
        if (tagMailInfo* mail = FindMail(result.lMailID)) {
            mail->dwPropID = 0;
            mail->cbPropCount = 0;
            mail->lCoins = 0;
            ShowList(FALSE);
            // The message comes last because the list may change while it is open; the mail
            // pointer is not used after it.
            g_GlobalSettings.ShowSystemMessage(nullptr, "附件已收取，请查收！", MB_ICONINFORMATION);
        }
    }
    return TRUE;
}

// Builds the attachment line, then the body. Three items and 100 coins give "附件:3个", the item's
// name, ";金币100个;" and the hint about the take button; with neither, the line reads "附件:无附件".
// Without a property client the name stays empty, and the count is still shown.
std::string CDlgMailGet::MailViewText(const tagMailInfo& mail) {
    std::string text = "附件:";
    bool listed = false;
    if (mail.dwPropID != 0) {
        char name[32]{};
        if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
            char picture[260]{};
            props->GetPropInfo(static_cast<int>(mail.dwPropID), picture, sizeof picture, name, sizeof name);
            name[sizeof name - 1] = '\0';
        }
        text += platform::FormatString("%d个%s;", static_cast<int>(mail.cbPropCount), name);
        listed = true;
    }
    if (mail.lCoins > 0) {
        text += platform::FormatString("金币%d个;", static_cast<int>(mail.lCoins));
        listed = true;
    }
    text += listed ? "\r\n请点击“获取附件”获取附件物品." : "无附件";
    text += "\r\n正文:\r\n    " + MailText(mail.szBody);
    char cut[MAIL_TEXT_BYTES]{};
    // The text is cut to the array's 768 bytes, so a long body loses its end and the attachment
    // line at the front stays.
    platform::CopyGbk(cut, text);
    return cut;
}

// Works before the window exists too, when there is no text view to empty.
void CDlgMailGet::ClearSelection() {
    m_pSelected = nullptr;
    if (m_editText.GetSafeHwnd() != nullptr) {
        m_editText.SetWindowText("");
    }
}

LRESULT CDlgMailGet::OnMailSelect(WPARAM wParam, LPARAM lParam) {
    // A row with a mail says so beside its id: 0 is a mail id like any other.
    tagMailInfo* mail = MailSelectHasMail(wParam) ? FindMail(static_cast<LONG>(lParam)) : nullptr;
    if (mail == nullptr) {
        ClearSelection();
        return 0;
    }
    m_pSelected = mail;
    m_editText.SetWindowText(MailViewText(*mail).c_str());
    return 0;
}

// The mark is set here at once and only then reported to the server; without a room it stays
// local. Just the row that shows the mail is repainted, and none is when the mail is on another
// page.
LRESULT CDlgMailGet::OnMailRead(WPARAM, LPARAM lParam) {
    tagMailInfo* mail = FindMail(static_cast<LONG>(lParam));
    if (mail == nullptr) {
        return 0;
    }
    mail->cbRead = 1;
    for (int k = 0; k < MAIL_ROWS_PER_PAGE; ++k) {
        if (m_dlgList.GetRow(k).GetMail() == mail) {
            m_dlgList.GetRow(k).Invalidate(FALSE);
        }
    }
    if (IMailRoom* room = GetMailRoom()) {
        room->SendMailRead(mail->lMailID);
    }
    return 0;
}

// Only asks the server. The attachment fields stay as they are until OnMailResult gets
// MAIL_RESULT_TAKEN, so a request that fails leaves the mail unchanged.
void CDlgMailGet::OnTakeAttachment() {
    if (m_pSelected == nullptr) {
        ShowMailNotice(kNoSelection);
        return;
    }
    if (!MailHasAttachment(*m_pSelected)) {
        ShowMailNotice("此邮件没有附件");
        return;
    }
    if (IMailRoom* room = GetMailRoom()) {
        room->SendMailTakeAttachment(m_pSelected->lMailID);
    }
}

// Asks up to three questions: the plain one, one for an unread mail and one for an attachment not
// yet taken. A single no ends it with nothing sent, and the mail leaves the list only with the
// server's result.
void CDlgMailGet::OnDelete() {
    if (m_pSelected == nullptr) {
        ShowMailNotice(kNoSelection);
        return;
    }
    // The questions run modal loops: the mail is found again by its id after each.
    const LONG id = m_pSelected->lMailID;
    if (!AskMailQuestion("确实要删除所选邮件吗?")) {
        return;
    }
    IMailRoom* room = GetMailRoom();
    const tagMailInfo* mail = FindMail(id);
    if (room == nullptr || mail == nullptr) {
        return;
    }
    if (mail->cbRead == 0 && !AskMailQuestion("此邮件还未读，确实要删除吗?")) {
        return;
    }
    mail = FindMail(id);
    if (mail != nullptr && MailHasAttachment(*mail) &&
        !AskMailQuestion("此邮件还有未收取的附件，确实要删除吗?")) {
        return;
    }
    // The room is fetched anew because it may have closed while a question was open. The delete
    // goes by id, so it is sent even if the mail itself has left the list by now.
    if ((room = GetMailRoom()) != nullptr) {
        room->SendMailDelete(id);
    }
}

// After the first confirmation the unread question is asked at most once and the attachment
// question at most once, each at the first mail that calls for it. With an unread mail followed by
// an unread one with an attachment, the first brings the unread question and the second only the
// attachment question, which ends the walk.
void CDlgMailGet::OnDeleteAll() {
    if (!AskMailQuestion("确实要删除所有邮件吗?", FALSE)) {
        return;
    }
    // The walk looks at a copy of the flags: the list may change while a question is open.
    std::vector<std::pair<bool, bool>> flags; // unread, attachment
    for (const auto& mail : m_arrMails) {
        flags.emplace_back(mail->cbRead == 0, MailHasAttachment(*mail));
    }
    bool askedUnread = false;
    for (const auto& [unread, attachment] : flags) {
        if (unread && !askedUnread) {
            askedUnread = true;
            if (!AskMailQuestion("还有邮件未读，确实要删除全部邮件吗?")) {
                return;
            }
        }
        if (attachment) {
            if (!AskMailQuestion("还有邮件未收取附件，确实要删除全部邮件吗?")) {
                return;
            }
            break;
        }
    }
    if (IMailRoom* room = GetMailRoom()) {
        room->SendMailDelete(MAIL_ID_ALL);
    }
}

// Needs a room, a selected mail and a sender who is not the system, checked in that order, so the
// user sees only the first notice that applies. The control bar opens the compose window with the
// sender's name and the reply mark.
void CDlgMailGet::OnReply() {
    if (GetMailRoom() == nullptr) {
        ShowMailNotice(MAIL_NEEDS_ROOM);
        return;
    }
    if (m_pSelected == nullptr) {
        ShowMailNotice(kNoSelection);
        return;
    }
    if (m_pSelected->cbSystemMail != 0) {
        ShowMailNotice("您不能回复此邮件！");
        return;
    }
    if (g_pControlBar != nullptr) {
        g_pControlBar->ShowMailSend(MailText(m_pSelected->szSenderName).c_str(), 1);
    }
}

void CDlgMailGet::OnCompose() {
    if (GetMailRoom() == nullptr) {
        ShowMailNotice(MAIL_NEEDS_ROOM);
        return;
    }
    if (g_pControlBar != nullptr) {
        g_pControlBar->ShowMailSend(nullptr, 0);
    }
}

// The list page turns itself but does not know the label, so the text is written again here. At
// either end of the list the page stays and the same text is written.
void CDlgMailGet::OnPrevPage() {
    m_dlgList.PrevPage();
    SetDlgItemText(IDC_MAIL_PAGE, PageText().c_str());
}

void CDlgMailGet::OnNextPage() {
    m_dlgList.NextPage();
    SetDlgItemText(IDC_MAIL_PAGE, PageText().c_str());
}

// Handled clicks return TRUE and go no further; everything else goes to the base class. The close
// button shares OnCancel, so it only hides the window and the mails stay held.
BOOL CDlgMailGet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_MAIL_TAKE:
            OnTakeAttachment();
            return TRUE;
        case IDC_MAIL_DELETE:
            OnDelete();
            return TRUE;
        case IDC_MAIL_DELETE_ALL:
            OnDeleteAll();
            return TRUE;
        case IDC_MAIL_REPLY:
            OnReply();
            return TRUE;
        case IDC_MAIL_COMPOSE:
            OnCompose();
            return TRUE;
        case IDC_MAIL_PREV:
            OnPrevPage();
            return TRUE;
        case IDC_MAIL_NEXT:
            OnNextPage();
            return TRUE;
        case IDC_MAIL_CLOSE:
            OnCancel();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgMailGet::OnCancel() {
    ShowWindow(SW_HIDE);
}

// Reports the background as erased, because OnPaint covers it with the picture; erasing first
// would make it flicker.
BOOL CDlgMailGet::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgMailGet::OnPaint() {
    PAINTSTRUCT ps{};
    CDC dc(::BeginPaint(m_hWnd, &ps));
    if (!m_imgBack.IsNull()) {
        m_imgBack.DrawImage(&dc, 0, 0);
    }
    ::EndPaint(m_hWnd, &ps);
}

HBRUSH CDlgMailGet::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // A read-only edit asks for its colours as a static too, so the id check keeps this brush to
    // the page label. The brush is made once and stays ours: the system does not free it, the
    // destructor does.
    if (nCtlColor == CTLCOLOR_STATIC && pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_MAIL_PAGE) {
        if (m_hStaticBrush == nullptr) {
            m_hStaticBrush = CreateSolidBrush(kStaticBack);
        }
        SetBkMode(pDC->m_hDC, TRANSPARENT);
        return m_hStaticBrush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgMailGet::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!DragByMailStrip(*this, point)) {
        CDialog::OnLButtonDown(nFlags, point);
    }
}

/*
 * Shows one page of five rows from a mail list that the mail box owns and this page only points
 * to. SetList, NextPage and PrevPage move the index of the first row and then call Refresh, which
 * hands the rows their mails, clears their selection and tells the mail box. A row's click arrives
 * as WM_MAIL_SELECT and is posted on to the mail box. SetList has to follow each removal from the
 * list, because the rows keep plain pointers to its mails.
 */
#include "lobby/services/DlgMailContainer.h"

#include "lobby/services/MailCommon.h"
#include "platform/controls/DialogTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr COLORREF kPageBack = RGB(0xB6, 0xDA, 0xEB);

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_MAIL_CONTAINER;
        t.style = WS_CHILD;
        t.fontFace = "新宋体";
        t.fontPoints = 9;
        t.cx = 208;
        t.cy = 206;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgMailContainer, CDialog)
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_MAIL_SELECT, &CDlgMailContainer::OnMailSelect)
END_MESSAGE_MAP()

CDlgMailContainer::CDlgMailContainer() : CDialog(IDD_MAIL_CONTAINER, nullptr) {
    RegisterTemplate();
}

BOOL CDlgMailContainer::CreatePage(CWnd* mailBox) {
    if (!Create(IDD_MAIL_CONTAINER, mailBox)) {
        return FALSE;
    }
    SetWindowPos(nullptr, 13, 36, 258, 203, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDlgMailContainer::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < MAIL_ROWS_PER_PAGE; ++i) {
        m_Rows[static_cast<std::size_t>(i)].CreateRow(this, i);
    }
    return TRUE;
}

BOOL CDlgMailContainer::OnEraseBkgnd(CDC* pDC) {
    RECT client{};
    GetClientRect(&client);
    const HBRUSH back = CreateSolidBrush(kPageBack);
    FillRect(pDC->m_hDC, &client, back);
    DeleteObject(back);
    return TRUE;
}

// An empty list still counts as one page, which keeps the clamp in SetList valid: 0 mails give 1,
// 5 give (5 - 1) / 5 + 1 = 1, and 6 give 2.
int CDlgMailContainer::GetPageCount() const {
    const int count = Count();
    return count == 0 ? 1 : (count - 1) / MAIL_ROWS_PER_PAGE + 1;
}

// With six mails and page 2 shown, m_nFirst is 5; once one is deleted there is one page left, and
// the clamp brings it to 0.
void CDlgMailContainer::SetList(const MailList* list, BOOL reset) {
    m_pList = list;
    if (reset) {
        m_nFirst = 0;
    } else {
        // At most the start of the last page: after a delete on the last page the rows move back
        // a page instead of leaving the first mails before page 1.
        m_nFirst = std::clamp(m_nFirst, 0, (GetPageCount() - 1) * MAIL_ROWS_PER_PAGE);
    }
    Refresh();
}

void CDlgMailContainer::NextPage() {
    if (m_nFirst + MAIL_ROWS_PER_PAGE < Count()) {
        m_nFirst += MAIL_ROWS_PER_PAGE;
        Refresh();
    }
}

void CDlgMailContainer::PrevPage() {
    if (m_nFirst > 0) {
        m_nFirst = std::max(0, m_nFirst - MAIL_ROWS_PER_PAGE);
        Refresh();
    }
}

void CDlgMailContainer::Refresh() {
    for (int k = 0; k < MAIL_ROWS_PER_PAGE; ++k) {
        const int index = m_nFirst + k;
        CMailItem& row = m_Rows[static_cast<std::size_t>(k)];
        // Rows past the end of the list get null, so they let go of a mail that may already be
        // gone.
        row.SetMail(index < Count() ? (*m_pList)[static_cast<std::size_t>(index)].get() : nullptr);
        if (row.GetSafeHwnd() != nullptr) {
            row.Select(FALSE);
        }
    }
    if (m_hWnd == nullptr) {
        return;
    }
    for (CMailItem& row : m_Rows) {
        row.Invalidate(FALSE);
    }
    // Posted rather than sent, so the mail box handles it after the call that changed the list has
    // returned.
    if (CWnd* mailBox = GetParent()) {
        mailBox->PostMessage(WM_MAIL_SELECT, 0, 0);
    }
}

LRESULT CDlgMailContainer::OnMailSelect(WPARAM wParam, LPARAM lParam) {
    if (CWnd* mailBox = GetParent()) {
        mailBox->PostMessage(WM_MAIL_SELECT, wParam, lParam);
    }
    for (int k = 0; k < MAIL_ROWS_PER_PAGE; ++k) {
        if (k != MailSelectRow(wParam)) {
            m_Rows[static_cast<std::size_t>(k)].Select(FALSE);
        }
    }
    return 0;
}

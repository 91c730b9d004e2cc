#pragma once
// The mail box's list page (dialog 374): five rows of the mail box's list from `m_nFirst` on,
// paged five at a time. A row's click comes here and goes on to the mail box; every other row is
// deselected.

#include "lobby/services/MailItem.h"
#include "platform/mfc/Dialog.h"

#include <array>
#include <memory>
#include <vector>

constexpr UINT IDD_MAIL_CONTAINER = 374;
constexpr int MAIL_ROWS_PER_PAGE = 5;

using MailList = std::vector<std::unique_ptr<tagMailInfo>>;

class CDlgMailContainer : public CDialog {
public:
    CDlgMailContainer();

    // A child of the mail box at (13, 36), 258 x 203 pixels, shown.
    BOOL CreatePage(CWnd* mailBox);
    // With reset the first page; without it the page the first row is on, held inside the list so
    // that no mail hides before the first page.
    void SetList(const MailList* list, BOOL reset);
    void NextPage();
    void PrevPage();
    int GetCurrentPage() const { return m_nFirst / MAIL_ROWS_PER_PAGE + 1; }
    int GetPageCount() const;
    int GetFirst() const { return m_nFirst; }
    CMailItem& GetRow(int index) { return m_Rows[static_cast<std::size_t>(index)]; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT OnMailSelect(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Refresh();
    int Count() const { return m_pList != nullptr ? static_cast<int>(m_pList->size()) : 0; }

    std::array<CMailItem, MAIL_ROWS_PER_PAGE> m_Rows;
    int m_nFirst = 0;
    const MailList* m_pList = nullptr;
};

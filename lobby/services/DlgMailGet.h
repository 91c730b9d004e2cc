#pragma once
// The mail box (dialog 373): the mails the current room's server sent, newest first, at most 255,
// five to a page on the list page; the selected mail's attachment and body in the text view; the
// take-attachment, delete, delete-all, reply and compose buttons. Read marks, takes and deletes
// go to the server through the current room; the list changes only by the server's results.
// The control bar owns it, creates it without a parent and shows it; closing hides it.

#include "lobby/services/DlgMailContainer.h"
#include "lobby/services/MailRecords.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinEdit.h"

#include <string>

constexpr UINT IDD_MAIL_GET = 373;
constexpr int IDC_MAIL_PREV = 1222;
constexpr int IDC_MAIL_NEXT = 1346;
constexpr int IDC_MAIL_TAKE = 1348;
constexpr int IDC_MAIL_DELETE = 1350;
constexpr int IDC_MAIL_REPLY = 1352;
constexpr int IDC_MAIL_COMPOSE = 1353;
constexpr int IDC_MAIL_CLOSE = 1355;
constexpr int IDC_MAIL_DELETE_ALL = 1356;
constexpr int IDC_MAIL_TEXT = 1243;
constexpr int IDC_MAIL_PAGE = 1395;
// Held at most; the 256th mail pushes the oldest out.
constexpr std::size_t MAIL_MOST_HELD = 255;
// The text view shows at most this many bytes.
constexpr std::size_t MAIL_TEXT_BYTES = 768;

class CDlgMailGet : public CDialog {
public:
    CDlgMailGet();
    ~CDlgMailGet() override;

    // The window, without a parent (hidden until shown).
    BOOL CreateBox();
    // A mail of the server: one with a held id replaces it in place, any other goes to the top.
    BOOL AddMail(const tagMailInfo& mail);
    // 'W' deletes that mail (-1: all), 'V' clears its attachment; 'Q' is the compose window's.
    BOOL OnMailResult(const tagMailResult& result);
    BOOL ClearMails();
    // The largest mail id held, 0 when none.
    LONG GetNewestMailID() const;

    const MailList& GetMails() const { return m_arrMails; }
    const tagMailInfo* GetSelected() const { return m_pSelected; }
    CDlgMailContainer& GetListPage() { return m_dlgList; }
    const CDlgMailContainer& GetListPage() const { return m_dlgList; }
    // "第%d页,共%d页" for the list page's page.
    std::string PageText() const;
    // The text view's text for a mail: its attachment, then its body.
    static std::string MailViewText(const tagMailInfo& mail);

    // The buttons' work (the buttons call them).
    void OnTakeAttachment();
    void OnDelete();
    void OnDeleteAll();
    void OnReply();
    void OnCompose();
    void OnPrevPage();
    void OnNextPage();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnOK() override {}
    void OnCancel() override;
    LRESULT OnMailSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnMailRead(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    tagMailInfo* FindMail(LONG id);
    // The list page shows the list again and the page text follows.
    void ShowList(BOOL reset);
    void ClearSelection();

    CCoolButtonEx m_btnDeleteAll, m_btnCompose, m_btnPrev, m_btnNext, m_btnTakeAttachment, m_btnDelete,
        m_btnClose, m_btnReply;
    CDlgMailContainer m_dlgList;
    CImageEx m_imgBack;
    tagMailInfo* m_pSelected = nullptr;
    MailList m_arrMails;
    CSkinEdit m_editText;
    HBRUSH m_hStaticBrush = nullptr;
};

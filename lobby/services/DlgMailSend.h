#pragma once
// The compose window (dialog 372): recipient, title and body, at most one prop of the player's
// props with a count, and coins; sent as one 704-byte mail (152/81) through the current room,
// confirmed by the server's 'Q' result, which hides and empties it. The control bar owns it,
// creates it without a parent and opens it from its send-mail button and the mail box.

#include "lobby/services/MailRecords.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Rect.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinEdit.h"

constexpr UINT IDD_MAIL_SEND = 372;
constexpr int IDC_MAIL_SEND_SEND = 1222;
constexpr int IDC_MAIL_SEND_TITLE = 1242;
constexpr int IDC_MAIL_SEND_BODY = 1243;
constexpr int IDC_MAIL_SEND_COINS = 1343;
constexpr int IDC_MAIL_SEND_RECIPIENT = 1344;
constexpr int IDC_MAIL_SEND_COUNT = 1349;
constexpr int IDC_MAIL_SEND_INBOX = 1354;
constexpr int IDC_MAIL_SEND_CLOSE = 1355;
constexpr char MAIL_RECIPIENT_PLACEHOLDER[] = "这里输入或选择用户名";

class CDlgMailSend : public CDialog {
public:
    CDlgMailSend();
    ~CDlgMailSend() override;

    // The window, without a parent (hidden until shown).
    BOOL CreateWindowOnce();
    // The name (when the window exists and one is given) into the recipient field; the reply
    // mark takes the flag in every case.
    void SetRecipient(LPCSTR name, BOOL reply);
    // 'Q': the mail went out; the window says so, hides and empties title, body, count and coins.
    void OnSendResult(const tagMailResult& result);
    // The send button's work: the checks, the question, the record, the send.
    void OnSend();

    // The attachment square in client coordinates.
    static CRect AttachmentRect() { return CRect(13, 274, 51, 312); }
    const tagMailInfo& GetMail() const { return m_Mail; }
    int GetPropID() const { return m_nPropID; }
    BOOL IsReply() const { return m_bReply; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnOK() override {}
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    void OnRecipientFocus();
    void DropProp();
    std::string ItemText(int id) const;

    CCoolButtonEx m_btnInbox, m_btnSend, m_btnClose;
    tagMailInfo m_Mail{};
    CImageEx m_imgProp, m_imgPropBack, m_imgBack;
    int m_nPropID = 0;
    char m_szPropName[32]{};
    BOOL m_bReply = FALSE;
    CSkinEdit m_editBody;
    HBRUSH m_hEditBrush = nullptr;
};

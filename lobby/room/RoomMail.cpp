// The room's side of the mail: the mail windows' requests on the room's link, and the server's
// mails and results handed to the control bar, which owns the mail windows.

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/services/DlgMailSend.h"
#include "lobby/services/MailRecords.h"

namespace {

template <typename Payload> int SendMail(CSocketLine& link, BYTE sub, const Payload& payload) {
    link.SendCommand(&payload, sizeof payload, GR_MAIN_USER, sub, 0);
    return 1;
}

} // namespace

int CRoomFormView::SendMailSend(const tagMailInfo& mail) {
    return SendMail(m_Link, GR_SUB_MAIL_SEND, mail);
}

int CRoomFormView::SendMailFetch(int newestMailID) {
    return SendMail(m_Link, GR_SUB_MAIL_FETCH, newestMailID);
}

int CRoomFormView::SendMailRead(int mailID) {
    return SendMail(m_Link, GR_SUB_MAIL_READ, mailID);
}

int CRoomFormView::SendMailTakeAttachment(int mailID) {
    return SendMail(m_Link, GR_SUB_MAIL_TAKE_ATTACHMENT, mailID);
}

int CRoomFormView::SendMailDelete(int mailID) {
    return SendMail(m_Link, GR_SUB_MAIL_DELETE, mailID);
}

void CRoomFormView::OnMailItem(const tagMailInfo& mail) {
    if (g_pControlBar != nullptr) {
        g_pControlBar->ShowMailList(mail, 0);
    }
}

void CRoomFormView::OnMailResult(const tagMailResult& result) {
    if (g_pControlBar != nullptr) {
        g_pControlBar->OnMailReply(result);
    }
}

BOOL CRoomFormView::TakeAsMailRecipient(CUserItem& user) {
    CDlgMailSend* compose = g_pControlBar != nullptr ? g_pControlBar->GetMailSend() : nullptr;
    if (compose == nullptr || compose->GetSafeHwnd() == nullptr || !compose->IsWindowVisible()) {
        return FALSE;
    }
    compose->SetRecipient(MailText(user.m_szName).c_str(), FALSE);
    return TRUE;
}

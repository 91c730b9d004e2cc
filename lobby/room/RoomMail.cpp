// The room's side of the mail: the mail windows' requests on the room's link, and the server's
// mails and results handed to the control bar, which owns the mail windows.

#include "lobby/room/RoomMail.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/UserItem.h"
#include "lobby/services/DlgMailSend.h"
#include "lobby/services/MailRecords.h"

namespace {

// The payload goes out as the raw bytes of its own type, so the argument's type fixes the length
// on the wire: a mail id is an int, four bytes, while a mail goes as the whole tagMailInfo.
// Changing a parameter's type in a caller below therefore changes the message. The 1 doesn't
// depend on what the link did with the command.
template <typename Payload> int SendMail(ISocketLine& link, BYTE sub, const Payload& payload) {
    link.SendCommand(&payload, sizeof payload, GR_MAIN_USER, sub, 0);
    return 1;
}

} // namespace

int CRoomMail::SendMailSend(const tagMailInfo& mail) {
    return SendMail(m_Link, GR_SUB_MAIL_SEND, mail);
}

int CRoomMail::SendMailFetch(int newestMailID) {
    return SendMail(m_Link, GR_SUB_MAIL_FETCH, newestMailID);
}

int CRoomMail::SendMailRead(int mailID) {
    return SendMail(m_Link, GR_SUB_MAIL_READ, mailID);
}

int CRoomMail::SendMailTakeAttachment(int mailID) {
    return SendMail(m_Link, GR_SUB_MAIL_TAKE_ATTACHMENT, mailID);
}

int CRoomMail::SendMailDelete(int mailID) {
    return SendMail(m_Link, GR_SUB_MAIL_DELETE, mailID);
}

// Without a control bar the mail is dropped here; nothing is kept for a later one.
void CRoomMail::OnMailItem(const tagMailInfo& mail) {
    if (g_pControlBar != nullptr) {
        g_pControlBar->ShowMailList(mail, 0);
    }
}

void CRoomMail::OnMailResult(const tagMailResult& result) {
    if (g_pControlBar != nullptr) {
        g_pControlBar->OnMailReply(result);
    }
}

BOOL CRoomMail::TakeAsMailRecipient(CUserItem& user) {
    // The order matters: the pointer is tested first, then the window handle, and only an existing
    // window is asked whether it is visible. FALSE means the user was not taken and nothing
    // changed.
    CDlgMailSend* compose = g_pControlBar != nullptr ? g_pControlBar->GetMailSend() : nullptr;
    if (compose == nullptr || compose->GetSafeHwnd() == nullptr || !compose->IsWindowVisible()) {
        return FALSE;
    }
    compose->SetRecipient(MailText(user.m_szName).c_str(), FALSE);
    return TRUE;
}

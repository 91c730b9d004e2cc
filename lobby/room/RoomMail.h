#pragma once
// The room's side of the mail: the mail windows' requests on the room's link, no reply awaited,
// and the server's mails and results handed to the control bar, which owns the mail windows. It
// sees only the room's link, which outlives it.

#include "lobby/core/controlbar/IControlBar.h"
#include "platform/base/Types.h"

class CUserItem;
class ISocketLine;
struct tagMailInfo;
struct tagMailResult;

class CRoomMail final : public IMailRoom {
public:
    explicit CRoomMail(ISocketLine& link) : m_Link(link) {}

    // A mail to send (152/81), the mail newer than the id (83), a read mark (85), an attachment to
    // take (86), a delete (87, -1 all): 1 once handed to the link.
    int SendMailSend(const tagMailInfo& mail) override;
    int SendMailFetch(int newestMailID);
    int SendMailRead(int mailID) override;
    int SendMailTakeAttachment(int mailID) override;
    int SendMailDelete(int mailID) override;
    void OnMailItem(const tagMailInfo& mail);
    void OnMailResult(const tagMailResult& result);
    // While the compose window is visible a clicked user becomes its recipient.
    BOOL TakeAsMailRecipient(CUserItem& user);

private:
    ISocketLine& m_Link;
};

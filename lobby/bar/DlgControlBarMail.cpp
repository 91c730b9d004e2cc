// The control bar's mail: the mail box and the compose window it owns, the requests for new mail
// on the current room, and the room's mails and results handed to the windows they are for.

#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgMailGet.h"
#include "lobby/services/DlgMailSend.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/Focus.h"
#include "platform/user/User.h"

namespace {

// Shows `window`, first moved beside `other` when that one is on screen and `window` is not.
void ShowBeside(CWnd& window, CWnd* other) {
    if (other != nullptr && other->GetSafeHwnd() != nullptr && other->IsWindowVisible() &&
        !window.IsWindowVisible()) {
        RECT place{};
        other->GetWindowRect(&place);
        window.SetWindowPos(nullptr, place.left + 60, place.top + 30, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

IMailRoom* CDlgControlBar::GetMailLink() {
    m_MailLink.m_pRoom = GetMailRoom();
    return m_MailLink.m_pRoom != nullptr ? &m_MailLink : nullptr;
}

int CDlgControlBar::CMailLink::SendMailSend(const tagMailInfo& mail) {
    return m_pRoom->GetMail().SendMailSend(mail);
}

int CDlgControlBar::CMailLink::SendMailRead(int mailID) {
    return m_pRoom->GetMail().SendMailRead(mailID);
}

int CDlgControlBar::CMailLink::SendMailTakeAttachment(int mailID) {
    return m_pRoom->GetMail().SendMailTakeAttachment(mailID);
}

int CDlgControlBar::CMailLink::SendMailDelete(int mailID) {
    return m_pRoom->GetMail().SendMailDelete(mailID);
}

BOOL CDlgControlBar::RequestMailList() {
    CRoomFormView* room = GetMailRoom();
    if (room == nullptr) {
        return FALSE;
    }
    room->GetMail().SendMailFetch(m_pMailBox ? m_pMailBox->GetNewestMailID() : 0);
    return TRUE;
}

BOOL CDlgControlBar::OnMailReply(const tagMailResult& result) {
    if (result.cbKind == MAIL_RESULT_SENT) {
        if (m_pMailSend) {
            m_pMailSend->OnSendResult(result);
        }
    } else if (result.cbKind == MAIL_RESULT_TAKEN || result.cbKind == MAIL_RESULT_DELETED) {
        if (m_pMailBox) {
            m_pMailBox->OnMailResult(result);
        }
    }
    return TRUE;
}

BOOL CDlgControlBar::ShowMailSend(LPCSTR name, int reply) {
    if (!m_pMailSend) {
        m_pMailSend = std::make_unique<CDlgMailSend>();
    }
    if (!m_pMailSend->CreateWindowOnce()) {
        return FALSE;
    }
    ShowBeside(*m_pMailSend, m_pMailBox.get());
    m_pMailSend->ShowWindow(SW_SHOW);
    // Also without a name: a compose after a reply is no reply any more.
    m_pMailSend->SetRecipient(name, reply);
    ::SetActiveWindow(m_pMailSend->m_hWnd);
    return TRUE;
}

BOOL CDlgControlBar::ShowMailBox() {
    if (!m_pMailBox) {
        m_pMailBox = std::make_unique<CDlgMailGet>();
    }
    if (!m_pMailBox->CreateBox()) {
        return FALSE;
    }
    ShowBeside(*m_pMailBox, m_pMailSend.get());
    if (!m_pMailBox->IsWindowVisible()) {
        m_pMailBox->ShowWindow(SW_SHOW);
    }
    ::SetActiveWindow(m_pMailBox->m_hWnd);
    return TRUE;
}

BOOL CDlgControlBar::ShowMailList(const tagMailInfo& mail, int) {
    ShowMailBox();
    m_pMailBox->AddMail(mail);
    m_bMailListLoaded = 1;
    return TRUE;
}

void CDlgControlBar::OnReceiveMail() {
    ShowMailBox();
    if (m_bMailListLoaded == 0) {
        RequestMailList();
    }
}

void CDlgControlBar::OnSendMail() {
    if (m_Rooms.m_nRoomCount > 0) {
        ShowMailSend(nullptr, 0);
    } else {
        g_GlobalSettings.ShowMessageBox(nullptr, "请进入游戏房间后发送邮件", "提示", MB_ICONINFORMATION);
    }
}

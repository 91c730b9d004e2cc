/*
 * Turns the decoded system messages of a game server into notices, boxes and chat lines, and sends
 * the player's answers back over the room's link. When a message asks for the link to be closed,
 * the link ends before anything is shown, and the room is asked to close only after the box has
 * returned. Handlers that go on working after a box hold a copy of the shared alive flag, because
 * the room and this object can be destroyed while the box is open. Once that flag reads false they
 * return without touching a member.
 */
#include "lobby/room/RoomSystemMessages.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomPartHost.h"
#include "platform/mfc/MessageBoxTypes.h"

#include <cstring>
#include <string>

namespace {

constexpr UINT kSysMessageNoticeMs = 2000;

} // namespace

// The flags are independent, so one text can appear as notice, box and chat line in turn. An empty
// text shows nothing but still returns true, so that a caller who has to close the room goes on to
// do so.
bool CRoomSystemMessages::ShowByFlags(const std::string& text, BYTE flags, UINT noticeMs, UINT boxIcon) {
    if (text.empty()) {
        return true;
    }
    if (flags & LS_MSG_FLAG_NOTICE) {
        g_GlobalSettings.ShowGlobalMessage(text.c_str(), static_cast<int>(noticeMs), 0);
    }
    if (flags & LS_MSG_FLAG_BOX) {
        // The copy keeps the flag itself in memory after the destructor has set it to false;
        // reading m_pAlive after the box would touch a destroyed object.
        const std::shared_ptr<bool> alive = m_pAlive;
        m_Host.ShowRoomMessage(text.c_str(), boxIcon);
        if (!*alive) {
            return false;
        }
    }
    if (flags & LS_MSG_FLAG_CHAT) {
        if (IMessageHandle* chat = m_Host.GetChatWriter()) {
            chat->InsertTextTo(text.c_str(), ROOM_SYSTEM_CHAT_COLOUR, TRUE, CHAT_LINE_PUBLIC);
        }
    }
    return true;
}

void CRoomSystemMessages::OnSysMessage(const tagSysMessage& message) {
    if (message.cbCloseLink != 0) {
        m_Host.CloseLinkForServer();
    }
    // ShowByFlags stands first in the condition because it must run for every message, and its
    // false result keeps m_Host from being used once the object is gone.
    if (ShowByFlags(message.strText, message.cbFlags, kSysMessageNoticeMs, MB_ICONINFORMATION) &&
        message.cbCloseLink != 0) {
        m_Host.AskToBeClosed();
    }
}

void CRoomSystemMessages::OnTimedMessage(const tagTimedMessage& message) {
    if (message.cbCloseLink != 0) {
        m_Host.CloseLinkForServer();
    }
    // The message brings its own duration in seconds: 5 gives a notice of 5000 ms. The box flag
    // shows a question icon here.
    if (ShowByFlags(message.strText, message.cbFlags, message.cbSeconds * 1000u, MB_ICONQUESTION) &&
        message.cbCloseLink != 0) {
        m_Host.AskToBeClosed();
    }
}

void CRoomSystemMessages::OnActionBox(const tagActionBox& box) {
    if (box.cbCloseLink != 0) {
        m_Host.CloseLinkForServer();
    }
    const std::shared_ptr<bool> alive = m_pAlive;
    const int chosen = m_Host.ShowRoomMessage(box.strText.c_str(), box.dwStyle);
    if (!*alive) {
        return;
    }
    // The button's return value is looked up among the entries; the first match decides and the
    // rest are skipped. A button without an entry opens nothing, yet the close request below still
    // applies.
    for (const tagActionEntry& entry : box.Entries) {
        if (entry.dwAnswerID == static_cast<DWORD>(chosen)) {
            // The dispatcher let only web addresses through; any other action opens nothing.
            if (entry.cbAction == 1 || entry.cbAction == 2) {
                m_Host.OpenServerPage(entry.strAddress.c_str(), entry.cbAction);
            }
            break;
        }
    }
    if (box.cbCloseLink != 0) {
        m_Host.AskToBeClosed();
    }
}

void CRoomSystemMessages::OnSysQuestion(const tagSysQuestion& question) {
    const std::shared_ptr<bool> alive = m_pAlive;
    // Every result other than IDYES counts as no, and that answer is sent too. Both keys of the
    // question go back with it.
    const BOOL yes = m_Host.ShowRoomMessage(question.strText.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (!*alive) {
        return;
    }
    const CMD_LS_SysAnswer answer = CLogonCodec::EncodeSysAnswer(question.dwKey1, question.dwKey2, yes);
    m_Host.SendRoomCommand(LS_MAIN_SYSTEM, LS_SUB_SYS_ANSWER, &answer, sizeof(answer));
}

void CRoomSystemMessages::OnUpdateNotice(const tagUpdateNotice& notice) {
    if (g_pRoomOwner != nullptr) {
        g_pRoomOwner->OnUpdateNotice(notice);
    }
}

void CRoomSystemMessages::OnVerifyCode(const CMD_GR_VerifyCode& code, const DWORD* key) {
    // The fixed character fields may be filled to the last byte without a terminator, so strnlen
    // bounds the copy by the size of the field.
    const std::string picture(code.szPicture, strnlen(code.szPicture, sizeof(code.szPicture)));
    const std::string prompt(reinterpret_cast<const char*>(code.cbHead),
                             strnlen(reinterpret_cast<const char*>(code.cbHead), sizeof(code.cbHead)));
    m_VerifyCode.Create(picture.c_str());
    const std::shared_ptr<bool> alive = m_pAlive;
    const BOOL confirmed = m_VerifyCode.Ask(prompt.c_str());
    if (!*alive || !confirmed) {
        return;
    }
    // The presence of the key picks the reply format. It is read only after the dialog has
    // returned, so the caller's value must stay valid until then. A cancelled dialog sends no
    // reply at all.
    if (key != nullptr) {
        const CMD_GR_VerifyCode2Reply reply =
            CRoomCodec::EncodeVerifyCode2Reply(m_VerifyCode.GetCode(), *key);
        m_Host.SendRoomCommand(GR_MAIN_USER, GR_SUB_VERIFY_CODE2_REPLY, &reply, sizeof(reply));
    } else {
        const CMD_GR_VerifyCodeReply reply = CRoomCodec::EncodeVerifyCodeReply(m_VerifyCode.GetCode());
        m_Host.SendRoomCommand(GR_MAIN_USER, GR_SUB_VERIFY_CODE_REPLY, &reply, sizeof(reply));
    }
}

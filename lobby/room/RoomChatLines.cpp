/*
 * Turns room events into lines of the chat view: what players say, notices, the administrator's
 * texts and users coming and going. The host is asked for the chat writer at each write; without
 * one the line is dropped, while the other effects of the event still happen. A line is built from
 * pieces in order, and its last piece passes TRUE to InsertTextTo. Two of the notices are also
 * kept in m_strNotice, which GetNotice reads later.
 */
#include "lobby/room/RoomChatLines.h"

#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Format.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/MessageBoxTypes.h"

#include <cstring>
#include <string_view>

namespace {

// Rights from which a user's coming and going is always told.
constexpr DWORD kAnnouncedRights = 512;

// strnlen keeps the read inside the field, so a name that fills it without a zero byte is still
// taken whole.
std::string NameOf(const CUserItem& user) {
    return std::string(user.m_szName, strnlen(user.m_szName, sizeof(user.m_szName)));
}

} // namespace

void CRoomChatLines::WriteSystemLine(const std::string& text) {
    if (IMessageHandle* chat = m_Host.GetChatWriter()) {
        chat->InsertTextTo(text.c_str(), ROOM_SYSTEM_CHAT_COLOUR, TRUE, CHAT_LINE_PUBLIC);
    }
}

void CRoomChatLines::WriteUserLine(const CUserItem& user, LPCSTR after) {
    if (IMessageHandle* chat = m_Host.GetChatWriter()) {
        chat->InsertUser(user.m_dwUserID, NameOf(user).c_str());
        chat->InsertTextTo(after, ROOM_SYSTEM_CHAT_COLOUR, TRUE, CHAT_LINE_PUBLIC);
    }
}

void CRoomChatLines::OnRoomChat(CUserItem& sender, CUserItem* addressee, COLORREF colour,
                                const std::string& text) {
    IMessageHandle* chat = m_Host.GetChatWriter();
    // The filter is asked before the first piece is written, so a refused sender leaves no half
    // line behind.
    if (chat == nullptr || !m_Host.AcceptChatFrom(sender.m_wUserIndex)) {
        return;
    }
    chat->InsertUser(sender.m_dwUserID, NameOf(sender).c_str());
    chat->InsertTextTo("&nbsp", colour, FALSE, CHAT_LINE_PUBLIC);
    if (addressee != nullptr) {
        chat->InsertTextTo("&nbsp对&nbsp", colour, FALSE, CHAT_LINE_PUBLIC);
        chat->InsertUser(addressee->m_dwUserID, NameOf(*addressee).c_str());
    }
    chat->InsertTextTo("&nbsp说:", colour, FALSE, CHAT_LINE_PUBLIC);
    // A player's words are text: markup in them never reaches the chat view as markup.
    chat->InsertTextTo(EscapeHtml(text).c_str(), colour, TRUE, CHAT_LINE_PUBLIC);
}

void CRoomChatLines::OnNotice(BYTE type, const std::string& text) {
    switch (type) {
    case GR_NOTICE_ROOM:
        // An empty text replaces the kept notice too, but reaches neither the frame, the chat nor
        // the strip.
        m_strNotice[0] = text;
        if (!text.empty()) {
            m_Host.SendFrameCommand(IPC_CMD_ROOM_NOTICE, text.data(), static_cast<int>(text.size()));
            WriteSystemLine(text);
            m_Host.ShowStripText(text.c_str());
        }
        break;
    case GR_NOTICE_SECOND:
        m_strNotice[1] = text;
        break;
    case GR_NOTICE_CHAT:
        // This text is passed on but not kept, so GetNotice does not return it later.
        m_Host.SendFrameCommand(IPC_CMD_CHAT_TEXT, text.data(), static_cast<int>(text.size()));
        WriteSystemLine(text);
        break;
    case GR_NOTICE_WEB:
        // The dispatcher let only http and https addresses through.
        m_Host.OpenServerPage(text.c_str(), 1);
        break;
    default:
        break;
    }
}

void CRoomChatLines::OnAdminCheck(BOOL failed) {
    AfxMessageBox(failed ? "网管认证失败" : "网管认证成功", MB_OK);
}

void CRoomChatLines::OnAdminText(CUserItem* user, const std::string& text) {
    if (user == nullptr) {
        m_Host.SendFrameCommand(IPC_CMD_SYSTEM_TEXT, text.data(), static_cast<int>(text.size()));
        WriteSystemLine(text);
        return;
    }
    WriteSystemLine(platform::FormatString("%s,\t\t\t%s", EscapeHtml(NameOf(*user)).c_str(), text.c_str()));
}

// One reason is enough: with the option off, a stranger with rights 512 is still told and one with
// 511 is not.
bool CRoomChatLines::IsAnnounced(const CUserItem& user) {
    return g_RoomOptions.bShowUserMessage || user.m_dwRight >= kAnnouncedRights ||
           user.m_cbRelation == USER_RELATION_FRIEND;
}

void CRoomChatLines::OnUserEntered(const CUserItem& user) {
    if (m_Host.GetRoomState() != ROOM_STATE_READY) {
        return;
    }
    if (IsAnnounced(user)) {
        WriteUserLine(user, "&nbsp进来了");
    }
    // A friend has already passed IsAnnounced, so the tip comes on top of his line; bShowUserTip
    // switches the tip alone.
    if (g_RoomOptions.bShowUserTip && user.m_cbRelation == USER_RELATION_FRIEND) {
        g_GlobalSettings.ShowGlobalMessage(
            platform::FormatString("好友 [ %s ] 进来了", NameOf(user).c_str()).c_str(),
            static_cast<int>(kFriendTipMs), 0);
    }
}

void CRoomChatLines::OnUserLeft(const CUserItem& user) {
    if (m_Host.GetRoomState() == ROOM_STATE_READY && IsAnnounced(user)) {
        WriteUserLine(user, "&nbsp离开了");
    }
}

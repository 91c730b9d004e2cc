// The room's chat: the talk bar in the right pane, the chat channel riding the room link, and
// sending the typed line.

#include "lobby/room/RoomChat.h"
#include "lobby/room/RoomFormView.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/RoomPartHost.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBoxTypes.h"

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kChatCharacters = 3936;
constexpr COLORREF kSystemChatColour = ROOM_SYSTEM_CHAT_COLOUR;
constexpr COLORREF kClubNameColour = RGB(255, 220, 0);

// The typed line as it is sent: line breaks as spaces, trimmed, at most 3936 characters.
std::string ChatLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < kChatCharacters; ++characters) {
        at += platform::IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    }
    text.resize(at);
    return text;
}

// A club chat notice under the own name, as the messenger writes club lines.
void ClubNotice(const CUserItem* own, LPCSTR text) {
    if (g_pControlBar != nullptr) {
        g_pControlBar->AddClubLine(own != nullptr ? own->m_szName : "", text);
    }
}

} // namespace

std::string CRoomChat::PrepareChatLine(std::string typed) {
    return ChatLine(std::move(typed));
}

std::string CRoomChat::FormatClubChatLine(LPCSTR sender, LPCSTR text, BOOL declaration) {
    // Names and lines of other players are text, never markup of the chat.
    const std::string who =
        declaration ? std::string("[社团宣言]") : EscapeHtml(sender != nullptr ? sender : "");
    const std::string said = EscapeHtml(text != nullptr ? text : "");
    // The club's two colours: its gold for the name, which reads on the chat's blues of every
    // colour scheme, and the chat's own text colour.
    const COLORREF name = kClubNameColour;
    const COLORREF words = g_LobbyOptions.m_crChatText;
    return platform::FormatString("<font color='#%02x%02x%02x' style='font-size:9pt'>%s:</font> "
                                  "<font color='#%02x%02x%02x' style='font-size:9pt'>%s</font>",
                                  GetRValue(name), GetGValue(name), GetBValue(name), who.c_str(),
                                  GetRValue(words), GetGValue(words), GetBValue(words), said.c_str());
}

int CRoomChat::AddClubChatLine(LPCSTR sender, LPCSTR text, BOOL declaration) {
    IMessageHandle* chat = m_Room.GetChatWriter();
    if (chat == nullptr || text == nullptr) {
        return 0;
    }
    // Each line is added to what the chat shows: the channel is not cleared before it.
    const std::string line = FormatClubChatLine(sender, text, declaration);
    chat->InsertTextTo(line.c_str(), 0, TRUE, declaration ? CHAT_LINE_NOTICE : CHAT_LINE_CLUB);
    return 1;
}

void CRoomFormView::CreateTalkBar() {
    m_TalkBar.CreateBar(this);
    m_TalkBar.SetPropertySink(&m_Props);
    m_Context.pMessageHandle = &m_TalkBar.GetMessageHandle();
}

void CRoomChat::StartRoomChat() {
    CUserItem* own = m_Room.GetOwnUser();
    if (IMessageHandle* chat = m_Room.GetChatWriter(); chat != nullptr) {
        // The step line written on connecting says the room is being read; the chat says it ended,
        // so that no "正在读取" is left standing for the whole stay.
        chat->InsertTextTo("房间信息读取完成", kSystemChatColour, TRUE, CHAT_LINE_PUBLIC);
        const std::string name =
            own != nullptr
                ? EscapeHtml(std::string_view(own->m_szName, strnlen(own->m_szName, sizeof own->m_szName)))
                : "";
        const std::string welcome =
            own != nullptr ? "欢迎 [ " + name + " ] 来到Vantorio，任何疑问，请访问：" : "";
        // The service's site, when one is configured, as the line's link.
        const std::string host = g_GlobalSettings.GetServicePage("");
        const std::string line =
            host.empty()
                ? welcome
                : platform::FormatString("%s<a href=\"chatsink://CorvaneUrl:%s\">%s</a>", welcome.c_str(),
                                         host.c_str(), ("Vantorio " + host + "<br>").c_str());
        chat->InsertTextTo(line.c_str(), kSystemChatColour, TRUE, CHAT_LINE_PUBLIC);
    }
    IChatChannelManager* manager = m_TalkBar.GetChannelManager();
    if (own != nullptr && manager != nullptr) {
        std::array<BYTE, 80> block;
        block.fill(0xFF);
        manager->SetLocalUser(own->GetUserKey(), own->m_szName, block.data(), own->m_dwUserID);
        m_TalkBar.SetChannel(manager->CreateChannel(m_TalkBar.GetChatView()));
    }
    if (m_TalkBar.GetInputWindow()->GetSafeHwnd() != nullptr) {
        m_TalkBar.GetInputWindow()->SetFocus();
    }
}

void CRoomChat::OnChatChannel(const void* data, WORD size) {
    if (IChatChannelManager* manager = m_TalkBar.GetChannelManager(); manager != nullptr) {
        manager->OnChannelData(data, size);
    }
}

void CRoomChat::ForgetChatUser(const CUserItem& user) {
    if (IChatChannelManager* manager = m_TalkBar.GetChannelManager(); manager != nullptr) {
        manager->RemoveUser(user.GetUserKey());
    }
}

int CRoomChat::SendChatMessage() {
    CWnd* input = m_TalkBar.GetInputWindow();
    if (input->GetSafeHwnd() == nullptr) {
        return 0;
    }
    input->SetFocus();
    if (m_Room.GetRoomState() != ROOM_STATE_READY) {
        return 0;
    }
    CUserItem* own = m_Room.GetOwnUser();
    if (own == nullptr || (own->m_dwRight & 0x2) == 0) {
        m_Room.ShowRoomMessage("对不起，您现在没有发聊天消息的权限！", MB_ICONQUESTION);
        input->SetFocus();
        return 0;
    }
    std::string typed(static_cast<std::size_t>(input->GetWindowTextLength()) + 1, '\0');
    typed.resize(
        static_cast<std::size_t>(input->GetWindowText(typed.data(), static_cast<int>(typed.size()))));
    input->SetWindowText("");
    const std::string line = ChatLine(std::move(typed));
    if (line.empty()) {
        return 0;
    }
    if (m_TalkBar.IsClubChannel()) {
        if (g_pControlBar == nullptr || g_pControlBar->GetYixModule() == nullptr) {
            ClubNotice(own, "打开好友聊天才可以进行社团聊天。");
            return 0;
        }
        if (line[0] == '/') {
            g_GlobalSettings.ShowSystemMessage("提示", "社团频道不支持短语！", MB_ICONINFORMATION);
            return 0;
        }
        if (own->m_dwClubID != 0) {
            g_pControlBar->CallYixModule(
                [&line](IYixModuleCtrl& module) { module.SendClubMessage(line.c_str()); });
        } else {
            ClubNotice(own, "您现在还没有加入社团，不能使用社团频道。");
        }
        return 1;
    }
    IChatChannel* channel = m_TalkBar.GetChannel();
    if (channel == nullptr) {
        return 0;
    }
    const tagRoomChatFormat format = m_TalkBar.GetChatFormat();
    channel->SendText(m_TalkBar.GetPrivateTarget(), line.c_str(),
                      reinterpret_cast<const tagChatFormat*>(&format));
    return 1;
}

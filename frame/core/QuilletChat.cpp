// The core's chat component: the manager's channel data goes to the room, the manager learns the
// table's names from the core, and channel data from another frame reaches the manager, the panel
// and the game.

#include "frame/core/QuilletChat.h"

#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/core/TextHelpers.h"
#include "frame/core/UserList.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Gbk.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using frame::ReadDword;
using frame::ReadWord;

CQuilletChat* Chat(IChatChannelManagerSink* self) {
    return static_cast<CQuilletChat*>(self);
}

const IChatChannelManagerSinkVtbl kChatSinkTable = {
    .SendChannelData =
        [](IChatChannelManagerSink* self, const void* data, int length) {
            return Chat(self)->Host().SendCmd(IPC_CMD_SEND_CHANNEL_DATA, data, length);
        },
    .IsReady = [](IChatChannelManagerSink*) { return 1; },
    .GetUserNameAndID =
        [](IChatChannelManagerSink* self, WORD userIndex, int length, char* buffer, DWORD* outUserId) {
            return Chat(self)->GetUserNameAndID(userIndex, length, buffer, outUserId);
        },
    .Reserved3 = [](IChatChannelManagerSink*) { return 0; },
    .Reserved4 = [](IChatChannelManagerSink*) {},
};

constexpr int kMaxChannelData = 4064;
constexpr int kChannelTextOffsetAt = 12;
constexpr int kChannelTextBase = 16;
constexpr int kChatLineSize = 267;
constexpr int kChatLineText = 259;

#pragma pack(push, 1)
// A chat line as the panel takes it.
struct ChatLine {
    WORD wSender;
    WORD wTarget;
    BYTE cbColour[3];
    char szText[kChatLineText + 1];
};
static_assert(sizeof(ChatLine) == kChatLineSize);
#pragma pack(pop)

// The manager's colours: names, the local user's lines, links.
constexpr COLORREF kNameColour = 0x0096FF;
constexpr COLORREF kLocalColour = 0xF0DCBE;
constexpr COLORREF kLinkColour = 0x0096FF;

} // namespace

CQuilletChat::CQuilletChat(IQuilletPartHost& host) : IChatChannelManagerSink{&kChatSinkTable}, m_Host(host) {}

void CQuilletChat::CreateManager(const char* programFolder) {
    if (m_Manager.Create(this, programFolder)) {
        m_Manager.SetColors(kNameColour, kLocalColour, kLinkColour);
    }
}

IChatChannel* CQuilletChat::AttachView(IChatView* view) {
    if (IChatChannel* channel = m_Manager.CreateChannel(view)) {
        m_pChannel = channel;
        return channel;
    }
    return nullptr;
}

void CQuilletChat::OnChannelData(const void* data, int length) const {
    if (m_pChannel != nullptr) {
        m_Manager.OnChannelData(data, length);
    }
}

BOOL CQuilletChat::GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId) {
    CClientUserInfo* user = nullptr;
    // While seats are given out the names stay hidden, the local one too.
    if (m_Host.IsAutoSeatMode() || !m_Host.UserList().FindUser(userIndex, &user)) {
        return FALSE;
    }
    if (buffer != nullptr && length > 0) {
        platform::CopyGbk(buffer, static_cast<std::size_t>(length), user->GetUserName(nullptr, 0));
    }
    if (outUserId != nullptr) {
        *outUserId = user->GetUserID();
    }
    return TRUE;
}

void CQuilletChat::OnRoomChannelData(const BYTE* data, int length) {
    // The chat component reads the data itself when the panel has its channel; the panel gets the
    // line too.
    const int kept = std::clamp(length, 0, kMaxChannelData);
    OnChannelData(data, kept);
    // Read over a cleared copy: a short payload (even an empty one) gives zeros where it ends.
    BYTE copy[kMaxChannelData + 1] = {};
    if (data != nullptr && kept > 0) {
        std::memcpy(copy, data, static_cast<std::size_t>(kept));
    }
    // The text lies where the data says, which must be inside the copy.
    const DWORD offset = ReadDword(copy + kChannelTextOffsetAt);
    if (offset >= static_cast<DWORD>(kMaxChannelData - kChannelTextBase)) {
        return;
    }
    const int textAt = kChannelTextBase + static_cast<int>(offset);
    // The line reaches the panel and the game as plain text, its tags taken out; whoever shows it
    // as HTML escapes it there.
    std::string text = frame::PayloadText(copy + textAt, kMaxChannelData - textAt, kMaxChannelData);
    frame::StripTags(text);
    ChatLine line{};
    line.wSender = ReadWord(copy + 4);
    line.wTarget = ReadWord(copy + 8);
    platform::CopyGbk(line.szText, sizeof(line.szText), text.c_str());
    if (IRightView* panel = m_Host.RightView(); panel != nullptr) {
        panel->vtbl->OnChatData(panel, &line, sizeof(line));
    }
    if (IModuleGameView* view = m_Host.View(); view != nullptr) {
        view->vtbl->OnFrameEvent(view, kFrameEventChannelText, line.wSender,
                                 reinterpret_cast<INT_PTR>(line.szText));
    }
}

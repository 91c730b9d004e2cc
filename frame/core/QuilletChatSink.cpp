// The core as the chat component's channel manager sink: the manager's channel data goes to the
// room, and the manager learns the table's names from the core.

#include "lobby/core/channel/ChannelCommands.h"
#include "frame/base/FrameStart.h"
#include "frame/core/Quillet.h"
#include "platform/base/Gbk.h"

namespace {

CQuillet* Core(IChatChannelManagerSink* self) {
    return static_cast<CQuillet*>(self);
}

const IChatChannelManagerSinkVtbl kChatSinkTable = {
    .SendChannelData =
        [](IChatChannelManagerSink* self, const void* data, int length) {
            return Core(self)->SendCmd(IPC_CMD_SEND_CHANNEL_DATA, data, length);
        },
    .IsReady = [](IChatChannelManagerSink*) { return 1; },
    .GetUserNameAndID = [](IChatChannelManagerSink* self, WORD userIndex, int length, char* buffer,
                           DWORD* outUserId) { return Core(self)->GetUserNameAndID(userIndex, length, buffer, outUserId); },
    .Reserved3 = [](IChatChannelManagerSink*) { return 0; },
    .Reserved4 = [](IChatChannelManagerSink*) {},
};

// The manager's colours: names, the local user's lines, links.
constexpr COLORREF kNameColour = 0x0096FF;
constexpr COLORREF kLocalColour = 0xF0DCBE;
constexpr COLORREF kLinkColour = 0x0096FF;

} // namespace

namespace frame {

const IChatChannelManagerSinkVtbl& ChatSinkOperations() {
    return kChatSinkTable;
}

} // namespace frame

void CQuillet::CreateChatManager() {
    if (m_ChatManager.Create(ChatSink(), frame::StartValues().programFolder.c_str())) {
        m_ChatManager.SetColors(kNameColour, kLocalColour, kLinkColour);
    }
}

BOOL CQuillet::GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId) {
    CClientUserInfo* user = nullptr;
    // While seats are given out the names stay hidden, the local one too.
    if (m_bAutoSeat || !m_UserList.FindUser(userIndex, &user)) {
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

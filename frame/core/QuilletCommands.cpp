// The core's handlers of the room's commands, each given the unscrambled payload and its length.

#include "frame/core/ChannelCommands.h"
#include "frame/core/FrameMessageBox.h"
#include "frame/core/Quillet.h"
#include "platform/base/Gbk.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr int kSelfInfoSize = 34;
constexpr char kNoticeCaption[] = "提示";
// The longest text of a closing notice the frame shows.
constexpr int kMaxClosingText = 1023;

} // namespace

void CQuillet::Dispatch(BYTE command, const BYTE* data, int length) {
    switch (command) {
    case IPC_CMD_SELF_INFO:
        OnSelfInfo(data, length);
        break;
    case IPC_CMD_LOBBY_HIDDEN:
    case IPC_CMD_LOBBY_SHOWN:
        ShowFrame(command == IPC_CMD_LOBBY_HIDDEN);
        break;
    case IPC_CMD_CLOSE_WITH_TEXT:
        OnCloseWithText(data, length);
        break;
    case IPC_CMD_KEEP_ALIVE:
        OnKeepAliveEcho();
        break;
    default:
        break;
    }
}

void CQuillet::OnSelfInfo(const BYTE* data, int length) {
    if (length != kSelfInfoSize) {
        return;
    }
    m_wLocalUserIndex = static_cast<WORD>(data[0] | (data[1] << 8));
    const char* name = reinterpret_cast<const char*>(data + 2);
    platform::CopyGbk(m_szLocalName, std::string_view(name, strnlen(name, kSelfInfoSize - 2)));
    SendCmd(IPC_CMD_FRAME_ENTER, nullptr, 0);
}

void CQuillet::ShowFrame(BOOL hide) {
    if (m_FrameWindow != nullptr) {
        ShowWindow(m_FrameWindow, hide ? SW_HIDE : SW_SHOW);
    }
}

void CQuillet::OnCloseWithText(const BYTE* data, int length) {
    if (length > 0) {
        // The text ends at its length or its first zero; what is cut never splits a character.
        char text[kMaxClosingText + 1];
        const std::size_t size = static_cast<std::size_t>(std::min(length, kMaxClosingText));
        const char* chars = reinterpret_cast<const char*>(data);
        platform::CopyGbk(text, std::string_view(chars, strnlen(chars, size)));
        frame::ShowMessageBox(m_FrameWindow, text, kNoticeCaption, frame::BoxKind::Information);
    }
    CloseFrameWindow();
}

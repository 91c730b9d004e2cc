// The core's handlers of the room's commands, each given the unscrambled payload and its length.

#include "lobby/core/channel/ChannelCommands.h"
#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/PayloadFields.h"
#include "components/Korrin/ChatComponent.h"
#include "frame/core/Quillet.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "frame/core/UserMenu.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/FileOps.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using frame::PayloadText;

constexpr int kSelfInfoSize = 34;
constexpr int kSeatRefusedSize = 3;
constexpr int kMessageBoardSize = frame_msg_board::kSize;
constexpr int kMaxAdUrl = 259;
constexpr int kMaxNotice = 2047;
constexpr int kMaxSystemText = 1023;
constexpr char kNoticeCaption[] = "提示";
constexpr char kRefusedByPlayer[] = "此桌有人不欢迎您，所以不能入座！";
constexpr char kKickedByOwner[] = "您被桌主或会员提出房间，请关闭游戏重新进入别的桌子！";
// Game kinds whose rooms' notices the frame does not show.
constexpr int kNoNoticeKinds[] = {51, 104};

// The notices' colour.
constexpr int kOrangeRed = 255, kOrangeGreen = 150, kOrangeBlue = 0;

void EraseAll(std::string& text, std::string_view what) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;) {
        text.erase(at, what.size());
    }
}

} // namespace

void CQuillet::OnChannelCommand(BYTE command, const BYTE* data, int length) {
    static const BYTE kNoData = 0;
    if (length < 0 || (length > 0 && data == nullptr)) {
        return;
    }
    if (data == nullptr) {
        data = &kNoData;
    }
    switch (command) {
    case IPC_CMD_SELF_INFO:
        OnSelfInfo(data, length);
        break;
    case IPC_CMD_ACTIVATE:
        RequestAttention(m_nFlash);
        break;
    case IPC_CMD_LOBBY_HIDDEN:
    case IPC_CMD_LOBBY_SHOWN:
        ShowFrame(command == IPC_CMD_LOBBY_HIDDEN);
        break;
    case IPC_CMD_ROOM_NOTICE:
        OnRoomNotice(data, length);
        break;
    case IPC_CMD_ROOM_NOTICE2:
        OnAdUrl(data, length);
        break;
    case IPC_CMD_SEAT_REFUSED:
        OnSeatRefused(data, length);
        break;
    case IPC_CMD_SYSTEM_TEXT:
        OnSystemText(data, length);
        break;
    case IPC_CMD_CLOSE_WITH_TEXT:
        OnCloseWithText(data, length);
        break;
    case IPC_CMD_AUTO_SEAT_MODE:
        OnAutoSeatMode();
        break;
    case IPC_CMD_KEEP_ALIVE:
        OnKeepAliveEcho();
        break;
    case IPC_CMD_MSG_BOARD:
        OnMsgBoard(data, length);
        break;
    case IPC_CMD_GAME_DATA:
        OnGameData(data, length);
        break;
    case IPC_CMD_SERVER_DIALOG:
        OnServerDialog(data, length);
        break;
    case IPC_CMD_CHANNEL_DATA:
        m_Chat.OnRoomChannelData(data, length);
        break;
    default:
        if (!OnUserCommand(command, data, length)) {
            m_Props.OnCommand(command, data, length);
        }
        break;
    }
}

void CQuillet::OnSelfInfo(const BYTE* data, int length) {
    if (length != kSelfInfoSize) {
        return;
    }
    m_wLocalUserIndex = frame::ReadWord(data);
    platform::CopyGbk(m_szLocalName, PayloadText(data + 2, length - 2, kSelfInfoSize - 2));
    if (m_pUserMenu != nullptr) {
        m_pUserMenu->SetLocalUser(m_wLocalUserIndex);
    }
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->SetLocalUser(m_pPanel, m_wLocalUserIndex, m_szLocalName);
    }
    SendCmd(IPC_CMD_FRAME_ENTER, nullptr, 0);
}

void CQuillet::ShowFrame(BOOL hide) {
    if (m_FrameWindow != nullptr) {
        ShowWindow(m_FrameWindow, hide ? SW_HIDE : SW_SHOW);
    }
}

void CQuillet::OnRoomNotice(const BYTE* data, int length) {
    if (m_pPanel == nullptr ||
        std::ranges::find(kNoNoticeKinds, m_GameInfo.gameKind) != std::end(kNoNoticeKinds)) {
        return;
    }
    // The room's notice is its own HTML and keeps it.
    std::string text = PayloadText(data, length, kMaxNotice);
    const std::string& folder = frame::StartValues().programFolder;
    std::string html;
    if (PathFileExists((folder + "\\images\\sysmessage.gif").c_str())) {
        for (std::string_view cut : {"<br>", "</br>", "<b>", "</b>", "【系统消息】：", "【系统消息】"}) {
            EraseAll(text, cut);
        }
        html = platform::FormatString("<font color='#%02x%02x%02x' style='font-size:9pt'><img src = "
                                      "'file://%s/images/sysmessage.gif' align='absmiddle' "
                                      "style='margin-top:1px;margin-bottom:3px'> %s</font>",
                                      kOrangeRed, kOrangeGreen, kOrangeBlue, folder.c_str(), text.c_str());
    } else {
        html = platform::FormatString("<font color='#%02x%02x%02x' style='font-size:9pt'>%s</font>",
                                      kOrangeRed, kOrangeGreen, kOrangeBlue, text.c_str());
    }
    // A system message of the chat view; a panel without one takes it as a chat line.
    if (IChatView* view = m_pPanel->vtbl->GetChatView(m_pPanel)) {
        view->AppendSystemMessage(html.c_str());
        return;
    }
    m_pPanel->vtbl->AppendChatHtml(m_pPanel, html.c_str());
}

void CQuillet::OnAdUrl(const BYTE* data, int length) {
    if (length > kMaxAdUrl || m_pPanel == nullptr) {
        return;
    }
    m_pPanel->vtbl->SetAdUrl(m_pPanel, PayloadText(data, length, kMaxAdUrl).c_str());
}

void CQuillet::OnSeatRefused(const BYTE* data, int length) {
    if (length != kSeatRefusedSize) {
        return;
    }
    if (data[2] == 1) {
        ShowSystemMessage(kRefusedByPlayer);
    } else if (data[2] == 2) {
        ShowSystemMessage(kKickedByOwner);
        if (m_pPanel != nullptr) {
            m_pPanel->vtbl->Command(m_pPanel, kRightViewClose, 0, nullptr);
        }
        if (m_FrameWindow != nullptr) {
            PostMessage(m_FrameWindow, WM_CLOSE, 0, 0);
        }
    }
}

void CQuillet::OnSystemText(const BYTE* data, int length) {
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->AppendChatHtml(m_pPanel, PayloadText(data, length, kMaxSystemText).c_str());
    }
}

void CQuillet::OnCloseWithText(const BYTE* data, int length) {
    if (length > 0) {
        frame::ShowMessageBox(m_FrameWindow, PayloadText(data, length, kMaxSystemText), kNoticeCaption,
                              frame::BoxKind::Information);
    }
    CloseFrameWindow();
}

void CQuillet::OnMsgBoard(const BYTE* data, int length) {
    if (length < kMessageBoardSize) {
        return;
    }
    // The frame dialog shows the kept board.
    std::memcpy(m_cbMessageBoard, data, kMessageBoardSize);
    if (m_DialogWindow != nullptr) {
        SendMessage(m_DialogWindow, WM_USER + 102, 0, 0);
    }
}

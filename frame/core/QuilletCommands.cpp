// The core's handlers of the room's commands, each given the unscrambled payload and its length.

#include "frame/core/PayloadFields.h"
#include "frame/core/Quillet.h"
#include "frame/core/QuilletDlg.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/base/Gbk.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

#include <cstring>

namespace {

using frame::PayloadText;

constexpr int kSelfInfoSize = 34;
constexpr int kMessageBoardSize = frame_msg_board::kSize;

} // namespace

// A null pointer with length 0 is swapped for one static zero byte, so the handlers get a pointer
// they may read. A negative length, or a positive one without data, drops the command before a
// handler runs. The length stays 0 after the swap, so handlers still have to check it.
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
        RequestAttention(m_Settings.IsFlashEnabled());
        break;
    case IPC_CMD_LOBBY_HIDDEN:
    case IPC_CMD_LOBBY_SHOWN:
        ShowFrame(command == IPC_CMD_LOBBY_HIDDEN);
        break;
    case IPC_CMD_AUTO_SEAT_MODE:
        m_bAutoSeat = TRUE;
        m_UserMenu.Restrict();
        break;
    case IPC_CMD_KEEP_ALIVE:
        m_KeepAlive.OnEcho();
        break;
    case IPC_CMD_MSG_BOARD:
        OnMsgBoard(data, length);
        break;
    case IPC_CMD_GAME_DATA:
        OnGameData(data, length);
        break;
    case IPC_CMD_SERVER_DIALOG:
        m_ServerDialog.OnServerDialog(data, length);
        break;
    case IPC_CMD_CHANNEL_DATA:
        m_Chat.OnRoomChannelData(data, length);
        break;
    default:
        // Order matters: a component is asked only when the one before it returned false, so a
        // command known to two of them goes to the first.
        if (!m_UserCommands.OnCommand(command, data, length) &&
            !m_RoomTexts.OnCommand(command, data, length)) {
            m_Props.OnCommand(command, data, length);
        }
        break;
    }
}

void CQuillet::OnSelfInfo(const BYTE* data, int length) {
    // The size must match exactly: 2 bytes of user index and 32 of name make the 34. Any other
    // length leaves the local user as it was and sends no IPC_CMD_FRAME_ENTER.
    if (length != kSelfInfoSize) {
        return;
    }
    m_wLocalUserIndex = frame::ReadWord(data);
    platform::CopyGbk(m_szLocalName, PayloadText(data + 2, length - 2, kSelfInfoSize - 2));
    m_UserMenu.SetLocalUser(m_wLocalUserIndex);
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

void CQuillet::OnMsgBoard(const BYTE* data, int length) {
    if (length < kMessageBoardSize) {
        return;
    }
    // The frame dialog shows the kept board.
    std::memcpy(m_cbMessageBoard, data, kMessageBoardSize);
    // SendMessage returns after the dialog has handled the message, so the board has to be copied
    // before it. Without a dialog window the board just stays kept.
    if (m_DialogWindow != nullptr) {
        SendMessage(m_DialogWindow, CQuilletDlg::WM_SHOW_NOTICE, 0, 0);
    }
}

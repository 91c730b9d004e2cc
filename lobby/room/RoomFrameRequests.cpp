// The frame's commands for the lobby itself: the lobby brought forward, an administrator called, a
// seat found, the boss key, the forum, a floating message, the button chosen in a relayed box, and
// the user card and the friend request of a user of the own table, over the frame's window.

#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/DlgUserInfo.h"
#include "lobby/room/FrameBytes.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/services/DlgAddFriend.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/WindowApi.h"

#include <cstring>
#include <string>

namespace {

// The frame's request for a window about a user: its main window's handle, then the user's index.
constexpr int kFrameUserRequestSize = 6;

// A window the frame asked for, over the frame's main window. That window lives in the frame's own
// process and cannot own one of the lobby's, so the window is centred on it (on the screen when it
// is gone), shown and brought to the front.
void ShowOverFrame(CWnd& window, HWND frameWindow) {
    ::CenterWindow(window.GetSafeHwnd(), frameWindow);
    window.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(window.GetSafeHwnd());
}

} // namespace

using frame_bytes::ReadDword;
using frame_bytes::ReadWord;
using frame_bytes::TextAt;

void CRoomFormView::OnFrameLobbyCommand(BYTE command, const BYTE* data, int size) {
    switch (command) {
    case IPC_CMD_SHOW_LOBBY:
        if (g_pRoomOwner != nullptr) {
            g_pRoomOwner->ActivateRoom(GetServerID());
        }
        break;
    case IPC_CMD_CALL_ADMIN:
        m_Complaint.CallNetAdmin();
        break;
    case IPC_CMD_FIND_SEAT:
        m_Tables.GetSeatLogic().FindSeat(0, 1);
        break;
    case IPC_CMD_BOSS_KEY:
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->GetMainWnd() != nullptr) {
            app->GetMainWnd()->PostMessage(WM_HOTKEY, 0, 0);
        }
        break;
    case IPC_CMD_OPEN_FORUM:
        if (g_pRoomOwner != nullptr) {
            g_pRoomOwner->NavigatePlaceWeb(g_GlobalSettings.GetServicePage("/MyGames/Hall/bbs.asp").c_str(),
                                           1, 0);
        }
        break;
    case IPC_CMD_FLOAT_MESSAGE:
        if (size > 36) {
            g_GlobalSettings.ShowGlobalMessage(TextAt(data, size, 36).c_str(),
                                               static_cast<int>(ReadDword(data)), 0);
        }
        break;
    case IPC_CMD_DIALOG_ACTION:
        m_Boxes.OnFrameDialogAction(data, size);
        break;
    case IPC_CMD_SHOW_USER_INFO:
    case IPC_CMD_ADD_FRIEND:
        if (size >= kFrameUserRequestSize) {
            if (CUserItem* user = m_FrameIndex.UserOf(ReadWord(data + 4))) {
                // A window the frame names is used only when it is one of the frame's own: the
                // record is another program's word, and a window of any other process (the
                // lobby's, or one nobody owns) is not the frame the user plays in. Without one the
                // window opens as it would for the lobby itself.
                HWND frameWindow = DwordToHandle<HWND>(ReadDword(data));
                DWORD owner = 0;
                if (frameWindow != nullptr && (::GetWindowThreadProcessId(frameWindow, &owner) == 0 ||
                                               owner != m_FrameLink.GetFrameProcess().GetProcessId())) {
                    frameWindow = nullptr;
                }
                OnFrameUserRequest(command, *user, frameWindow);
            }
        }
        break;
    default:
        // The boss key from the frame comes with its own window; any other command is not the
        // lobby's.
        break;
    }
}

void CRoomFormView::OnFrameUserRequest(BYTE command, CUserItem& user, HWND frameWindow) {
    if (command == IPC_CMD_SHOW_USER_INFO) {
        // The room's one card; in a seat-allocation room it opens for the own user only.
        m_UserCommands.ShowUserInfo(user);
        CDlgUserInfo* card = m_UserCommands.GetUserInfoCard();
        if (card != nullptr && card->GetSafeHwnd() != nullptr &&
            card->GetUser().m_dwUserID == user.m_dwUserID) {
            card->SetReturnWindow(frameWindow);
            ShowOverFrame(*card, frameWindow);
        }
        return;
    }
    if (g_pControlBar == nullptr || g_pControlBar->GetYixModule() == nullptr) {
        return;
    }
    // The one friend request of the process, modeless: it outlives the room that opened it, so its
    // window belongs to the room's top-level window.
    CDlgAddFriend& request = CDlgAddFriend::ForGameFrames();
    request.SetFriend(user.m_dwUserID, user.m_szName);
    if (request.GetSafeHwnd() != nullptr || request.Create(IDD_ADD_FRIEND, GetTopLevelParent())) {
        request.SetReturnWindow(frameWindow);
        ShowOverFrame(request, frameWindow);
    }
}

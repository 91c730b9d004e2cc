// The room's user commands: what the user menu, the user lists, the user card and the talk bar ask
// of the room about one user (its selected user), and the actions behind them.

#include "lobby/room/RoomUserCommands.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/room/DlgFindPlayer.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/DlgUserInfo.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFrameLink.h"
#include "lobby/room/RoomMail.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/RoomProps.h"
#include "lobby/room/RoomSeatLogic.h"
#include "lobby/room/RoomServices.h"
#include "lobby/room/RoomTables.h"
#include "lobby/room/RoomUserMenu.h"
#include "lobby/room/RoomVoip.h"
#include "lobby/room/TableFrameView.h"
#include "lobby/services/ConnectionManage.h"
#include "lobby/services/DlgAddFriend.h"
#include "lobby/services/DlgFirendManage.h"
#include "platform/base/Format.h"
#include "platform/controls/ClipboardText.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/User.h"

#include <cstring>
#include <string_view>

using platform::FormatString;

namespace {

constexpr int kServiceIni = 2; // the service options file, CorvaneRes.INI
// The bit of the own user's m_dwRight that CanPrivateChat demands before any private chat opens.
constexpr DWORD kChatRight = 0x2;
// Bounds m_ChatNotices: RememberChatNotice drops the oldest line once this many are held.
constexpr std::size_t kChatNoticesKept = 64;
constexpr COLORREF kNoticeColour = RGB(255, 150, 0);

} // namespace

// The seat logic and the table view are taken out of the tables part here, so that part must
// already be constructed when this object is made; no reference to the part itself is kept.
CRoomUserCommands::CRoomUserCommands(IRoomPartHost& room, IRoomUserHost& host, CWnd& window,
                                     tagRoomContext& context, CGameUserManage& users, CRoomTables& tables,
                                     CDlgUserList& lists, CDlgTalkBar& talkBar, CRoomProps& props,
                                     CRoomMail& mail, CRoomVoip& voip, CRoomServices& services,
                                     CRoomFrameLink& frameLink, RoomAlive alive)
    : m_Room(room), m_Host(host), m_Window(window), m_Context(context), m_UserManage(users),
      m_Seats(tables.GetSeatLogic()), m_TableFrame(tables.GetTableFrame()), m_UserList(lists),
      m_TalkBar(talkBar), m_Props(props), m_Mail(mail), m_Voip(voip), m_Services(services),
      m_FrameLink(frameLink), m_IsRoomAlive(std::move(alive)) {}

// Defined here and not in the header because the two windows held by unique_ptr are only forward
// declared there, and deleting them needs their full types.
CRoomUserCommands::~CRoomUserCommands() = default;

// The selection is kept as an id and looked up afresh at each call, so a user who has left the
// room gives null instead of a stale pointer. Id 0 means nobody is selected.
CUserItem* CRoomUserCommands::SelectedUser() {
    return m_dwSelectedUser != 0 ? m_UserManage.FindUserById(m_dwSelectedUser) : nullptr;
}

void CRoomUserCommands::RememberChatNotice(const std::string& html) {
    // Only this method adds lines, one at a time, so testing for equality is enough: with 64 held,
    // the first is erased, the new one brings the count back to 64, and the newest stays last.
    if (m_ChatNotices.size() == kChatNoticesKept) {
        m_ChatNotices.erase(m_ChatNotices.begin());
    }
    m_ChatNotices.push_back(html);
}

void CRoomUserCommands::ShowChatNotice(const std::string& html) {
    // The line is kept before the chat is looked at, so it is in GetChatNotices even when the
    // context has no message handle to show it.
    RememberChatNotice(html);
    if (m_Context.pMessageHandle != nullptr) {
        m_Context.pMessageHandle->InsertTextTo(html.c_str(), kNoticeColour, TRUE, CHAT_LINE_PUBLIC);
    }
}

// The selected user is looked up once and may be null, as may the own user, so each case tests
// what it needs. A known id returns TRUE even when its conditions fail and nothing is done; FALSE
// means only that the id is not one of these commands.
BOOL CRoomUserCommands::OnUserCommand(UINT id) {
    const bool ready = m_Room.GetRoomState() == ROOM_STATE_READY;
    CUserItem* user = SelectedUser();
    const CUserItem* own = m_Context.pOwnUser;
    switch (id) {
    case IDM_CHAT_WITH:
        if (ready && user != nullptr) {
            SetChatTarget(user->m_dwUserID);
        }
        return TRUE;
    case IDM_CHAT_CANCEL:
        if (ready) {
            SetChatTarget(0);
        }
        return TRUE;
    case IDM_USER_INFO:
        if (ready && user != nullptr) {
            ShowUserInfo(*user);
        }
        return TRUE;
    case IDM_LOCATE_USER:
        if (user != nullptr) {
            LocateUser(user->m_dwUserID);
        }
        return TRUE;
    case IDM_LOOK_ON_USER:
        // Looking on needs a game to watch, so the user must be playing or offline; his table and
        // chair are then passed to the seat logic's chair click.
        if (ready && user != nullptr && (user->m_cbStatus == US_PLAYING || user->m_cbStatus == US_OFFLINE)) {
            m_Seats.OnChairClick(user->m_wTableID, user->m_cbChairID, FALSE);
        }
        return TRUE;
    case IDM_INVITE_USER:
        // The own user must sit at a table, and neither side may be beyond US_READY. InviteUser
        // tests the own side again but not the invited user's status, so that rule is kept only
        // here.
        if (ready && user != nullptr && own != nullptr && own->m_wTableID != TABLE_NO_TABLE &&
            own->m_cbStatus <= US_READY && user->m_cbStatus <= US_READY) {
            InviteUser(*user);
        }
        return TRUE;
    case IDM_SIT_WITH_USER:
        if (ready && user != nullptr) {
            SitWithUser(*user);
        }
        return TRUE;
    case IDM_LOOK_ON_WITH_USER:
        if (ready && user != nullptr) {
            LookOnWithUser(*user);
        }
        return TRUE;
    case IDM_BECOME_MEMBER:
        OpenUserPage("UserInfo_Member", "");
        return TRUE;
    case IDM_USER_CLUB:
        if (user != nullptr) {
            // The club id is appended in decimal: club 57 adds "57" to the end of the configured
            // address.
            OpenUserPage("UserInfo_Confra_User", std::to_string(user->m_dwClubID));
        }
        return TRUE;
    case IDM_SEND_PRIVATE:
        if (user != nullptr) {
            // A friend of the instant-messaging module is written to there; his name travels with the id.
            if (g_pControlBar != nullptr && g_pControlBar->GetYixModule() != nullptr &&
                g_pControlBar->IsInYixList(user->m_dwUserID, 0)) {
                g_pControlBar->OpenYixChat(user->m_dwUserID, user->m_szName);
            } else {
                // Despite its name this call also opens the chat, after its own checks and
                // questions; its result is not needed here.
                CanPrivateChat(*user);
            }
        }
        return TRUE;
    case IDM_COPY_NAME:
        if (user != nullptr) {
            CopyUserName(*user);
        }
        return TRUE;
    case IDM_FIND_PLAYER:
        OnFindPlayer();
        return TRUE;
    case IDM_VOIP_INVITE:
        if (user != nullptr) {
            m_Voip.InviteVoip(user->m_dwUserID);
        }
        return TRUE;
    case IDM_VOIP_PHONE:
        m_Voip.CallPhone();
        return TRUE;
    case IDM_TRANSFER_TO:
        if (user != nullptr) {
            m_Services.ShowTransferTo(user->m_dwUserID, user->m_szName);
        }
        return TRUE;
    case IDM_SET_FRIEND:
        ToggleRelation(USER_RELATION_FRIEND);
        return TRUE;
    case IDM_SET_DISLIKED:
        ToggleRelation(USER_RELATION_DISLIKED);
        return TRUE;
    case IDM_DISMISS_GOLD_TABLE:
        if (ready) {
            DismissGoldTable();
        }
        return TRUE;
    // A known id with no action of its own: it answers TRUE so that it is not taken for a foreign
    // command.
    case IDM_USER_INFO_LINE:
        return TRUE;
    case IDM_RELATIONS: {
        CWinApp* app = AfxGetApp();
        g_FirendManage.ShowManager(app != nullptr ? app->GetMainWnd() : nullptr);
        return TRUE;
    }
    case IDM_USE_PROP:
        m_Props.UseOnSelected();
        return TRUE;
    case IDM_ADD_FRIEND:
        if (user != nullptr && g_pControlBar != nullptr && g_pControlBar->GetYixModule() != nullptr) {
            CDlgAddFriend request(&m_Window);
            request.SetFriend(user->m_dwUserID, user->m_szName);
            // Must be in place before DoModal starts its message loop, and it ends with this
            // block. The user is not touched after the box, since he may leave the room while it
            // is open; his id and name were handed over before.
            const CRoomBusyScope busy(m_Context.pBusyDepth);
            request.DoModal();
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The order decides who gets the click: first a prop waiting for its target, then a mail waiting
// for its recipient, and only then the configured action. Either of the first two uses the click
// up.
void CRoomUserCommands::OnUserListAction(CUserItem& user, int action) {
    // A click that names a prop's target is the props client's; one while the compose window is
    // up names the mail's recipient.
    if (m_Props.IsPickingTarget()) {
        // The click names the prop's target: the user is handed to the props client, nothing else.
        m_dwSelectedUser = user.m_dwUserID;
        if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
            props->SetTarget(user.m_szName, 0);
        }
        // Returns even without a props client, so a click made while picking a target never opens
        // a chat, a menu or a card.
        return;
    }
    if (m_Mail.TakeAsMailRecipient(user)) {
        return;
    }
    // Values without a case, such as 4 and 5, do nothing.
    switch (action) {
    case 1:
        CanPrivateChat(user);
        break;
    case 2:
        ShowUserMenu(&user, 0, 0, 0);
        break;
    case 3:
        ShowUserInfo(user);
        break;
    case 6:
        LocateUser(user.m_dwUserID);
        break;
    default:
        break;
    }
}

// Both checks and opens: TRUE means that the chat was opened or the chat target set. It refuses
// when the room is not ready, when the own user is unknown and when the user is the own user
// himself, then tests the chat right, and last looks at whether the other is in a game.
BOOL CRoomUserCommands::CanPrivateChat(CUserItem& user) {
    CUserItem* own = m_Context.pOwnUser;
    if (m_Room.GetRoomState() != ROOM_STATE_READY || own == nullptr || own->m_dwUserID == user.m_dwUserID) {
        return FALSE;
    }
    if ((own->m_dwRight & kChatRight) == 0) {
        m_Room.ShowRoomMessage("对不起，您现在没有发聊天消息的权限！", MB_ICONQUESTION);
        return FALSE;
    }
    if (user.m_cbStatus >= US_PLAYING) {
        // Two players of the same running game may not write to each other at all. If the own user
        // is at another table, or is not beyond US_READY, the question below is asked instead.
        if (own->m_cbStatus > US_READY && own->m_wTableID == user.m_wTableID) {
            m_Room.ShowRoomMessage("您和此玩家在同一桌游戏中，不能给他发消息", MB_ICONQUESTION);
            return FALSE;
        }
        // Id and alive check are copied to locals before the box opens. Its message loop may
        // destroy the user or this whole object, m_IsRoomAlive included, so neither may be read
        // through them afterwards.
        const DWORD userID = user.m_dwUserID;
        const RoomAlive alive = m_IsRoomAlive;
        if (m_Room.ShowRoomMessage("当前玩家正在游戏中，他可能不能马上看到消息，确实要给他发消息？",
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            // This path reads no member, so it holds even if the room was closed while the
            // question was open.
            return FALSE;
        }
        // The user may have left while the question was open.
        if (!alive() || m_UserManage.FindUserById(userID) != &user) {
            return FALSE;
        }
    }
    m_dwSelectedUser = user.m_dwUserID;
    // The private chat opens in the talk bar's chat channel manager; without one it is the chat
    // target that carries it.
    if (IChatChannelManager* manager = m_TalkBar.GetChannelManager(); manager != nullptr) {
        manager->OpenPrivateChat(user.GetUserKey());
        return TRUE;
    }
    // Without a manager the answer is that of SetChatTarget, which also updates the talk bar.
    return SetChatTarget(user.m_dwUserID);
}

// While a prop waits for its target, the user's name goes to the props client and the chat target
// stays as it was; an id no longer in the room then does nothing. Unlike a list click, this leaves
// the selected user unchanged.
void CRoomUserCommands::PrivateChatWith(DWORD userID) {
    if (m_Props.IsPickingTarget()) {
        if (const CUserItem* user = m_UserManage.FindUserById(userID)) {
            if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
                props->SetTarget(user->m_szName, 0);
            }
        }
        return;
    }
    SetChatTarget(userID);
}

// Sets the key and name of the chat target and shows them in the talk bar. The room must be ready.
// Choosing oneself returns TRUE but keeps the present target.
BOOL CRoomUserCommands::SetChatTarget(DWORD userID) {
    if (m_Room.GetRoomState() != ROOM_STATE_READY) {
        return FALSE;
    }
    if (m_Context.pOwnUser != nullptr && userID == m_Context.pOwnUser->m_dwUserID) {
        return TRUE;
    }
    // Reset to everybody before the lookup, so that neither id 0 nor a user who has left keeps the
    // former target's key or name.
    m_szChatTarget[0] = 0;
    m_dwChatTargetKey = 0xFFFFFFFF;
    if (userID == 0) {
        m_TalkBar.SelectChatTarget(0, nullptr);
        return TRUE;
    }
    CUserItem* user = m_UserManage.FindUserById(userID);
    if (user == nullptr) {
        ShowChatNotice("此用户已经离开房间了 ");
        return FALSE;
    }
    // The target is held by the user's key, not by the id passed in; callers of GetChatTargetKey
    // must not compare it with a user id.
    m_dwChatTargetKey = user->GetUserKey();
    std::memcpy(m_szChatTarget, user->m_szName, sizeof(m_szChatTarget));
    // The copy takes the full width of the field, so the last byte is forced to zero to keep the
    // name terminated.
    m_szChatTarget[sizeof(m_szChatTarget) - 1] = 0;
    m_TalkBar.SelectChatTarget(m_dwChatTargetKey, m_szChatTarget);
    return TRUE;
}

// Works in any room state. The user's list texts are refreshed in any case; the table view moves
// only if he is at a table, which is scrolled into view before it flashes.
void CRoomUserCommands::LocateUser(DWORD userID) {
    CUserItem* user = m_UserManage.FindUserById(userID);
    if (user == nullptr) {
        return;
    }
    m_UserList.RefreshUserTexts(user);
    if (user->m_wTableID == TABLE_NO_TABLE) {
        return;
    }
    m_TableFrame.EnsureTableVisible(user->m_wTableID);
    // For a looker-on the whole table flashes, for others at a table just their own chair.
    if (user->m_cbStatus == US_LOOKON) {
        m_TableFrame.FlashTable(user->m_wTableID);
    } else {
        m_TableFrame.FlashChair(user->m_wTableID, user->m_cbChairID);
    }
}

BOOL CRoomUserCommands::InviteUser(CUserItem& user) {
    const CUserItem* own = m_Context.pOwnUser;
    if (own == nullptr || own->m_wTableID == TABLE_NO_TABLE || own->m_cbStatus >= US_PLAYING) {
        return FALSE;
    }
    // The request carries the user's key alone, not his id.
    const DWORD key = user.GetUserKey();
    m_Room.SendRoomCommand(GR_MAIN_USER, GR_SUB_INVITE_USER, &key, sizeof(key));
    // The length is bounded by the field, so a name that fills it without a terminator is not read
    // past its end.
    const std::string name(user.m_szName, strnlen(user.m_szName, sizeof(user.m_szName)));
    // Kept as one piece of HTML, so the name must be escaped. ShowChatNotice is not used because
    // it would also print the line, which is written below in three parts.
    RememberChatNotice(std::string("已经成功发送邀请&nbsp") + EscapeHtml(name) + "&nbsp的请求。");
    // The line names him with his link.
    if (IMessageHandle* chat = m_Context.pMessageHandle) {
        chat->InsertTextTo("已经成功发送邀请&nbsp", kNoticeColour, FALSE, CHAT_LINE_PUBLIC);
        chat->InsertUser(user.m_dwUserID, name.c_str());
        // TRUE goes with the last part only, as it does for the whole line in ShowChatNotice.
        chat->InsertTextTo("&nbsp的请求。", kNoticeColour, TRUE, CHAT_LINE_PUBLIC);
    }
    return TRUE;
}

// Reads the user's mark and note back from the relation store into his record, then has the user
// list follow. Called after each change that ToggleRelation makes.
void CRoomUserCommands::RefreshUserRelation(DWORD userID) {
    CUserItem* user = m_UserManage.FindUserById(userID);
    if (!m_IsRoomAlive() || user == nullptr || m_Context.pConnectionManage == nullptr) {
        return;
    }
    LPCSTR note = nullptr;
    user->m_cbRelation = m_Context.pConnectionManage->GetConnection(userID, user->m_szName, &note);
    // A null note and an empty one both count as no note.
    user->m_cbHasNote = note != nullptr && note[0] != 0 ? 1 : 0;
    if (m_Context.pUserList != nullptr) {
        // Comes after the new mark and note are set, so the list places and draws the user by the
        // new values.
        m_Context.pUserList->ReorderUser(user, TRUE);
        m_Context.pUserList->UpdateUser(user);
    }
}

void CRoomUserCommands::ToggleRelation(BYTE relation) {
    CUserItem* user = SelectedUser();
    if (user == nullptr || m_Context.pConnectionManage == nullptr) {
        return;
    }
    // Choosing the mark he already has clears it; choosing the other one replaces it. A friend
    // marked as disliked becomes disliked, and a second time he has no mark.
    const BYTE next = user->m_cbRelation == relation ? USER_RELATION_NONE : relation;
    m_Context.pConnectionManage->SetConnection(user->m_dwUserID, user->m_szName, next, nullptr);
    // The store is written first and then read back, so the user's record shows what the store
    // holds rather than what was asked for.
    RefreshUserRelation(user->m_dwUserID);
}

// Takes a free chair at the user's table. Nothing happens when he has no table, is at the own
// user's table already, or is beyond US_READY.
void CRoomUserCommands::SitWithUser(CUserItem& user) {
    const CUserItem* own = m_Context.pOwnUser;
    const WORD ownTable = own != nullptr ? own->m_wTableID : TABLE_NO_TABLE;
    if (user.m_wTableID == TABLE_NO_TABLE || user.m_wTableID == ownTable || user.m_cbStatus > US_READY) {
        return;
    }
    ITableView* table = m_TableFrame.GetTableView(user.m_wTableID);
    BYTE chair = TABLE_NO_CHAIR;
    // GetFreeChairs gives the count as its result and a chair through its argument; the seat is
    // used only when both say there is one.
    if (table == nullptr || table->GetFreeChairs(chair) == 0 || chair == TABLE_NO_CHAIR) {
        // Table numbers count from 0 inside and from 1 on screen: table 4 is shown as 5.
        m_Room.ShowRoomMessage(FormatString("[ %d ] 号游戏桌已经被占满了！", user.m_wTableID + 1).c_str(),
                               MB_ICONINFORMATION);
        return;
    }
    if (m_Seats.m_bPasswordMode) {
        // OnTablePassword takes no arguments, so the wanted table and chair must be stored in the
        // seat logic before it is called.
        m_Seats.m_wClickedTable = user.m_wTableID;
        m_Seats.m_cbClickedChair = chair;
        m_Seats.OnTablePassword();
        return;
    }
    m_Seats.SitAtChair(user.m_wTableID, chair);
}

// Joins a looker-on at a table other than the own user's; anyone else is ignored.
void CRoomUserCommands::LookOnWithUser(CUserItem& user) {
    const CUserItem* own = m_Context.pOwnUser;
    if (user.m_cbStatus != US_LOOKON || user.m_wTableID == TABLE_NO_TABLE ||
        (own != nullptr && own->m_wTableID == user.m_wTableID)) {
        return;
    }
    BYTE chair = user.m_cbChairID;
    // His own chair is kept if somebody sits there. Otherwise the lowest occupied chair is taken:
    // with four chairs, 0 and 1 empty and 2 and 3 taken, the search stops at 2.
    if (chair == TABLE_NO_CHAIR || m_TableFrame.GetChairUser(user.m_wTableID, chair) == nullptr) {
        chair = TABLE_NO_CHAIR;
        for (BYTE c = 0; c < m_Host.GetRoomInfo().cbChairCount; ++c) {
            if (m_TableFrame.GetChairUser(user.m_wTableID, c) != nullptr) {
                chair = c;
                break;
            }
        }
    }
    // A table with nobody in its chairs leaves no chair to look on at, and no request is made.
    if (chair != TABLE_NO_CHAIR) {
        m_Seats.RequestLookOn(user.m_wTableID, chair);
    }
}

void CRoomUserCommands::CopyUserName(CUserItem& user) {
    char name[sizeof(user.m_szName)]{};
    // One byte less than the zero-filled buffer is copied, so the text is terminated even when the
    // name fills its field.
    std::memcpy(name, user.m_szName, sizeof(name) - 1);
    platform::SetClipboardText(name);
    // The name goes into the chat line being typed.
    if (CWnd* input = m_TalkBar.GetInputWindow(); input->GetSafeHwnd() != nullptr) {
        input->SendMessage(WM_PASTE, 0, 0);
        input->SetFocus();
    }
}

void CRoomUserCommands::DismissGoldTable() {
    if (m_Host.GetOwnGoldTable() == TABLE_NO_TABLE) {
        return;
    }
    // The question shows the table counted from 1, while the command below sends the number
    // counted from 0.
    const std::string question = FormatString("您确实要解散 [ %ld ] 号游戏桌的游戏吗？",
                                              static_cast<long>(m_Host.GetOwnGoldTable()) + 1);
    // Copied because the box's loop may close the room and destroy this object with its member.
    const RoomAlive alive = m_IsRoomAlive;
    if (m_Room.ShowRoomMessage(question.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    // Asked again after the box: the room may be gone, which must be tested before m_Host is used,
    // or the gold table may have ended while the question was open.
    if (alive() && m_Host.GetOwnGoldTable() != TABLE_NO_TABLE) {
        m_FrameLink.SendOld(CRoomCodec::EncodeDismissGoldTable(m_Host.GetOwnGoldTable()));
    }
}

// A page of [URL] in the service options file with the suffix appended, opened in
// the lobby view when it is a web address.
void CRoomUserCommands::OpenUserPage(LPCSTR key, const std::string& suffix) {
    char url[260]{};
    g_GlobalSettings.ReadIniString(url, sizeof(url), kServiceIni, "URL", key, "");
    // Joined as a std::string, so the suffix is not cut by the size of the buffer; only the
    // configured part is limited to it.
    const std::string address = url + suffix;
    if (IsWebAddress(address.c_str()) && g_pRoomOwner != nullptr) {
        g_pRoomOwner->NavigatePlaceWeb(address.c_str(), 0, 0);
    }
}

// The room's one card, made at the first use, filled with the user and shown.
void CRoomUserCommands::ShowUserInfo(CUserItem& user) {
    // In a seat-allocation room only the own card opens; while the own user is unknown, none does.
    if (m_Host.IsSeatAllocation() &&
        (m_Context.pOwnUser == nullptr || m_Context.pOwnUser->m_dwUserID != user.m_dwUserID)) {
        return;
    }
    m_dwSelectedUser = user.m_dwUserID;
    if (m_pUserInfo == nullptr) {
        m_pUserInfo = std::make_unique<CDlgUserInfo>(1, &m_Context);
    }
    // Called at each opening, not just the first; when it fails, the selection has already moved
    // to this user but no card is shown.
    if (!m_pUserInfo->CreateCard(&m_Window)) {
        return;
    }
    m_pUserInfo->SetRoomContext(&m_Context);
    m_pUserInfo->SetReturnWindow(nullptr); // opened in the lobby; a frame's request sets its window after
    m_pUserInfo->ShowUser(&user);
    m_pUserInfo->ShowWindow(SW_SHOW);
    ::SetActiveWindow(m_pUserInfo->GetSafeHwnd());
}

void CRoomUserCommands::OnFindPlayer() {
    if (m_pFindPlayer == nullptr) {
        m_pFindPlayer = std::make_unique<CDlgFindPlayer>(&m_Context);
        // The user panel's columns, its four icon columns among them.
        const CMD_GR_ListColumn* columns = nullptr;
        WORD count = 0;
        // Columns and search are set only when the window is made. The columns are copied into a
        // vector, so the window does not depend on the list's array afterwards; without columns it
        // is still shown.
        if (m_UserList.GetColumns(&columns, &count) && columns != nullptr) {
            m_pFindPlayer->SetColumns(std::vector<CMD_GR_ListColumn>(columns, columns + count));
        }
        // "Yes" to the service-wide search runs the user panel's player search.
        m_pFindPlayer->SetServiceSearch([this] { m_UserList.RunPlayerSearch(GR_SUB_FIND_USER); });
    }
    m_pFindPlayer->ShowOnTop(&m_Window);
}

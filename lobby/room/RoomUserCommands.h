#pragma once
// The room's user commands: what the user menu, the user lists, the user card and the talk bar ask
// of the room about one user (the room's selected user), and the actions behind them: the chat
// target, private chat, the user card, locating, inviting, sitting or looking on with him, the
// marks of the relation store, his name to the clipboard, the member and club pages, the
// find-player window, the own gold table's dismissal; with the room's own chat lines (the latest
// 64). It sees the room through IRoomPartHost and IRoomUserHost, and the parts it is handed, which
// outlive it, and asks whether the room is still alive after every box (a box's loop may close it).

#include "lobby/room/RoomRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDlgFindPlayer;
class CDlgTalkBar;
class CDlgUserInfo;
class CDlgUserList;
class CGameUserManage;
class CRoomFrameLink;
class CRoomMail;
class CRoomProps;
class CRoomSeatLogic;
class CRoomServices;
class CRoomTables;
class CRoomVoip;
class CTableFrameView;
class CUserItem;
class CWnd;
class IRoomPartHost;
struct tagRoomContext;

// What the user commands need of the room beyond IRoomPartHost.
class IRoomUserHost {
public:
    virtual const CMD_GR_RoomInfo& GetRoomInfo() = 0;
    // A seat-allocation room shows no other user's card.
    virtual BOOL IsSeatAllocation() = 0;
    // The own gold table, TABLE_NO_TABLE for none.
    virtual WORD GetOwnGoldTable() = 0;
    // The games a user played (the total column, else wins + losses + draws).
    virtual LONG GetGameCount(const CUserItem& user) = 0;

protected:
    ~IRoomUserHost() = default;
};

class CRoomUserCommands final {
public:
    // True while the room is alive; it is asked without touching the room.
    using RoomAlive = std::function<bool()>;

    CRoomUserCommands(IRoomPartHost& room, IRoomUserHost& host, CWnd& window, tagRoomContext& context,
                      CGameUserManage& users, CRoomTables& tables, CDlgUserList& lists, CDlgTalkBar& talkBar,
                      CRoomProps& props, CRoomMail& mail, CRoomVoip& voip, CRoomServices& services,
                      CRoomFrameLink& frameLink, RoomAlive alive);
    ~CRoomUserCommands();
    CRoomUserCommands(const CRoomUserCommands&) = delete;
    CRoomUserCommands& operator=(const CRoomUserCommands&) = delete;

    // The user menu for a user of the room, at the cursor when x and y are both 0; `source` names
    // the window asking (kept for the callers, not read) (RoomUserMenu.cpp).
    void ShowUserMenu(CUserItem* user, int source, int x, int y);
    void ShowUserMenuById(DWORD userID, int source, int x, int y);
    // The commands of the user menu; FALSE for an id that is not one of them.
    BOOL OnUserCommand(UINT id);
    // A click on a user's row of the user lists, with the action the room options give it: 1
    // private chat, 2 the user menu, 3 the user card, 6 locate him.
    void OnUserListAction(CUserItem& user, int action);
    BOOL CanPrivateChat(CUserItem& user);
    void PrivateChatWith(DWORD userID);
    // 0 for everybody; FALSE when the user is not in the room.
    BOOL SetChatTarget(DWORD userID);
    void ShowUserInfo(CUserItem& user);
    void LocateUser(DWORD userID);
    // TRUE when the invitation went out (the own user sits at a table and does not play).
    BOOL InviteUser(CUserItem& user);
    void RefreshUserRelation(DWORD userID);
    void OnFindPlayer();
    // The selected user while he is in the room, else null.
    CUserItem* SelectedUser();
    // A line of the room's own in its chat, kept.
    void ShowChatNotice(const std::string& html);
    DWORD GetSelectedUserID() const { return m_dwSelectedUser; }
    DWORD GetChatTargetKey() const { return m_dwChatTargetKey; }
    LPCSTR GetChatTargetName() const { return m_szChatTarget; }
    // The room's own lines in its chat ("此用户已经离开房间了 ", the invitation sent ...), the
    // latest 64, newest last; each is written into the talk bar as it comes.
    const std::vector<std::string>& GetChatNotices() const { return m_ChatNotices; }
    // The room's user card and its find-player window, null until first opened.
    CDlgUserInfo* GetUserInfoCard() const { return m_pUserInfo.get(); }
    CDlgFindPlayer* GetFindPlayerWindow() const { return m_pFindPlayer.get(); }

private:
    void RememberChatNotice(const std::string& html);
    void SitWithUser(CUserItem& user);
    void LookOnWithUser(CUserItem& user);
    void ToggleRelation(BYTE relation);
    void CopyUserName(CUserItem& user);
    void DismissGoldTable();
    void OpenUserPage(LPCSTR key, const std::string& suffix);

    IRoomPartHost& m_Room;
    IRoomUserHost& m_Host;
    CWnd& m_Window;
    tagRoomContext& m_Context;
    CGameUserManage& m_UserManage;
    CRoomSeatLogic& m_Seats;
    CTableFrameView& m_TableFrame;
    CDlgUserList& m_UserList;
    CDlgTalkBar& m_TalkBar;
    CRoomProps& m_Props;
    CRoomMail& m_Mail;
    CRoomVoip& m_Voip;
    CRoomServices& m_Services;
    CRoomFrameLink& m_FrameLink;
    RoomAlive m_IsRoomAlive;
    DWORD m_dwSelectedUser = 0;
    DWORD m_dwChatTargetKey = 0xFFFFFFFF; // none: everybody
    char m_szChatTarget[32]{};
    std::vector<std::string> m_ChatNotices;
    std::unique_ptr<CDlgFindPlayer> m_pFindPlayer;
    std::unique_ptr<CDlgUserInfo> m_pUserInfo;
};

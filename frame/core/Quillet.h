#pragma once
// The frame core: the object the game module talks to (its IQuillet), owner of the scrambled link
// to the room and of every timer on the frame's main window, and the keeper of the core's life from
// initialisation to closing. Its owned parts keep their own fields and see it as IQuilletPartHost,
// or through the wider IQuilletPanelHost and IQuilletUserHost: the sinks of the panel, the chat
// component and the props client, the user commands and the user menu, the room's texts, the
// keep-alive, the table's play, the game's settings, downloads, sound, level texts, server dialogs
// and look-on.

#include "components/Nolvar/Nolvar.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/GameRoomControlHelper.h"
#include "frame/core/QuilletChat.h"
#include "frame/core/QuilletDownloads.h"
#include "frame/core/QuilletKeepAlive.h"
#include "frame/core/QuilletLevels.h"
#include "frame/core/QuilletLookon.h"
#include "frame/core/QuilletPanelHost.h"
#include "frame/core/QuilletPanelSink.h"
#include "frame/core/QuilletProps.h"
#include "frame/core/QuilletRoomTexts.h"
#include "frame/core/QuilletServerDialog.h"
#include "frame/core/QuilletSettings.h"
#include "frame/core/QuilletSound.h"
#include "frame/core/QuilletTablePlay.h"
#include "frame/core/QuilletUserCommands.h"
#include "frame/core/QuilletUserHost.h"
#include "frame/core/QuilletUserMenu.h"
#include "frame/core/ReadyCountdowns.h"
#include "frame/core/SafeLink.h"
#include "frame/core/UserList.h"
#include "lobby/core/loaders/TempldateHelper.h"

#include <set>
#include <span>
#include <string>

class CQuillet : public IQuillet, public IQuilletPanelHost, public IQuilletUserHost {
public:
    // Ids 0-64 are the module's game timers; the frame's own start with the keep-alive's.
    static constexpr UINT kLastGameTimer = 64;
    static constexpr UINT kKeepAliveTimer = CQuilletKeepAlive::kTimer;
    // The seat effects that wait, one timer per chair.
    static constexpr UINT kFirstAnimationTimer = CQuilletProps::kFirstAnimationTimer;
    static constexpr UINT kLastAnimationTimer = CQuilletProps::kLastAnimationTimer;
    // The frame's version, sent to the room at connect.
    static constexpr DWORD kFrameVersion = 0x000F001C;
    // What one raw command sent through the interface may carry.
    static constexpr int kMaxCommandData = 1023;

    CQuillet();
    ~CQuillet();
    CQuillet(const CQuillet&) = delete;
    CQuillet& operator=(const CQuillet&) = delete;

    BOOL Init(IModuleGameView* view, const tagGameInfo* info, HWND frameWindow, const char* moduleName);
    // Opens the channel to the room, starts the keep-alive and sends the frame's version; the
    // result is whether the channel is open.
    BOOL Connect(const char* channelName, HWND window);
    // The channel client's notification: 2 the channel closed, 3 a command waits.
    void OnLinkEvent(int event);
    // One command from the room, as the link delivers it (QuilletCommands.cpp).
    void OnChannelCommand(BYTE command, const BYTE* data, int length);
    void OnLinkClosed();
    void OnTimer(UINT id);
    BOOL CanClose();
    void KillAllGameTimers();
    // Kills the set timers whose ids are at most `last`.
    void KillGameTimersUpTo(UINT last);
    void CloseLink() override;
    void SetGameWindow(HWND window) { m_GameWindow = window; }
    // The frame dialog, told when the switches change (WM_USER+101) and when a board comes
    // (WM_USER+102).
    void SetDialogWindow(HWND window) { m_DialogWindow = window; }
    // The panel was folded or unfolded: the game hears of it.
    void OnPanelCollapsed(BOOL collapsed);
    void CloseFrameWindow() override;

    BOOL SetGameTimer(UINT id, UINT ms) override;
    BOOL KillGameTimer(UINT id) override;
    int SendCmd(BYTE command, const void* data, int length) override;
    BOOL IsConnected() override { return m_Link.IsConnected(); }

    // Starts the countdown of each listed chair whose countdown is not running yet.
    void StartReadyCountdowns(std::span<const int> chairs);
    void StopReadyCountdown(int chair) override;
    void SetReadyCountdownStart(int value) { m_Countdowns.SetStartValue(value); }
    const CReadyCountdowns& Countdowns() const { return m_Countdowns; }
    void StartReadyCountdowns() override;

    IModuleGameView* View() const override { return m_View; }
    const tagGameInfo& GameInfo() const override { return m_GameInfo; }
    HWND GameWindow() const override { return m_GameWindow; }
    int ChairCount() const { return m_ChairCount; }
    HWND FrameWindow() const override { return m_FrameWindow; }
    const std::string& ModuleName() const override { return m_ModuleName; }
    BOOL IsFlashEnabled() const override { return m_Settings.IsFlashEnabled(); }
    int LookonFlag() const override { return m_Settings.LookonFlag(); }
    BOOL ArePropsEnabled() const override { return m_bPropsEnabled; }
    WORD LocalUserIndex() const override { return m_wLocalUserIndex; }
    const char* LocalUserName() const override { return m_szLocalName; }

    // The panel the core drives: the built-in one, or the game's own. Null is ignored.
    void SetRightView(IRightView* panel);
    IRightView* RightView() const override { return m_pPanel; }
    void ShowSystemMessage(const char* text) override;
    void RequestAttention(BOOL flash) override;
    int OpenWebPage(const char* url) override;
    BOOL IsAutoSeatMode() const override { return m_bAutoSeat; }
    // The core's user menu, made only for a game that brings its own panel (QuilletUserMenu.cpp).
    CUserMenu* UserMenu() const { return m_UserMenu.Menu(); }
    void ShowUserMenu(WORD userIndex) override { m_UserMenu.Show(userIndex); }
    // The room's name as the game control tells it, "未知" until then.
    const char* GetRoomName() const { return m_szRoomName; }
    IRoomGameControl* RoomControl() const override { return m_RoomControl.GetInterface(); }
    const BYTE* MessageBoard() const { return m_cbMessageBoard; }

    // The table: its users and the operations of the plug-in interface (QuilletOperations.cpp) and
    // of the frame's sub-commands (FrameSubCommands.cpp).
    CUserList& UserList() override { return m_UserList; }
    CClientUserInfo* LocalUser() override;
    void OnLocalUserLeft() override;

    BOOL SendGameMessage(BYTE sub, const void* data, int length) override;
    void SetLookonPermission(BOOL allow, WORD userIndex) override;
    void SetUserLookon(WORD userIndex, BOOL allow) override;
    void SendFloatMessage(const char* name, const char* text, DWORD value);
    BOOL AttachRightView(IRightView* view);
    void EnableSound(BOOL on) override;

    // Sound and music (QuilletSound.cpp).
    CQuilletSound& Sound() { return m_Sound; }
    const CQuilletSound& Sound() const { return m_Sound; }
    BOOL PlaySound(const char* file, BOOL async, BOOL loop) override {
        return m_Sound.PlaySound(file, async, loop);
    }
    void EnableFlashWindow(BOOL on) override;
    void ShowUserInOut(BOOL on) override;
    // The game's settings file and the switches kept in it (QuilletSettings.cpp).
    CQuilletSettings& Settings() { return m_Settings; }
    const char* GetLevelName(UINT index) const { return m_Levels.Name(index); }
    void SetChairStatus(int chair, int status) override;

    // Game data of the room: [BYTE chair][BYTE sub][data].
    void OnGameData(const BYTE* data, int length);
    void OnFrameSubCommand(int chair, int sub, const BYTE* data, int length);
    CQuilletDownloads& Downloads() { return m_Downloads; }

    // The props (QuilletProps.cpp, QuilletPropertySink.cpp): the props client, the prop list, the
    // seat effects and the props client's sink.
    CQuilletProps& Props() override { return m_Props; }
    const CQuilletProps& Props() const { return m_Props; }
    // Whether the game shows the seat avatars (its chair 0 gave a window for one); 0 for a module
    // too old for them.
    int GetSeatAvatarFlag() const { return m_Props.IsModuleRecentEnough() ? m_nSeatAvatarFlag : 0; }
    void SetSeatAvatarFlag(int flag) { m_nSeatAvatarFlag = flag; }

    // The game's state, the ready rules and the host's proposal (QuilletTablePlay.cpp).
    CQuilletTablePlay& Play() { return m_Play; }
    BOOL IsGameIdle() const override { return m_Play.IsGameIdle(); }
    void SetGameIdle(BOOL idle) override { m_Play.SetGameIdle(idle); }
    BOOL IsReadyAllowed() const { return m_Play.IsReadyAllowed(); }
    int MasterChair() const override { return m_Play.MasterChair(); }
    BOOL LookonAllowed() const override { return m_LookonAllowed; }
    void SetLookonAllowed(BOOL allowed) override { m_LookonAllowed = allowed; }
    BOOL IsLevelTablePresent() const override { return m_Levels.IsTablePresent(); }

    // The core's sinks, each an owned part: the panel's (QuilletPanelSink.cpp), the chat
    // component's (QuilletChat.cpp) and the props client's (QuilletPropertySink.cpp).
    IRightViewSink* PanelSink() { return &m_PanelSink; }
    IChatChannelManagerSink* ChatSink() { return &m_Chat; }
    IPropertySink* PropSink() { return &m_Props; }
    CQuilletChat& Chat() override { return m_Chat; }
    const CIChatChannelManagerHelper& ChatManager() const { return m_Chat.Manager(); }
    IChatChannel* ChatChannel() const { return m_Chat.Channel(); }

    // Look-on: who may watch the local player, by the LookonFlag bits (QuilletLookon.cpp).
    CQuilletLookon& Lookon() { return m_Lookon; }
    BOOL IsLookonAllowed(WORD userIndex) override { return m_Lookon.IsAllowed(userIndex); }
    void SetLookonFlag(int value) override;

    // Services (QuilletServices.cpp).
    int OpenUrlWithShow(const char* url, int show) override;
    WORD FindUserIndexByName(const char* name) override;
    void FormatUserLink(char* buffer, int size, WORD userIndex, COLORREF colour);
    void ListSpectators() override;
    void RepaintGameWindow() override;
    int GetLocalTableID();
    void PostLeaveMessage(BYTE kind, BYTE choice);

    // Level texts and the room's level table (QuilletLevels.cpp).
    CQuilletLevels& Levels() { return m_Levels; }
    const char* GetLevelText(const tagLevelQuery* query, int* outLevel, char* text, int length) {
        return m_Levels.GetLevelText(query, outLevel, text, length);
    }

private:
    // What the user commands (QuilletUserCommands.cpp) move of the core's state.
    void OnLocalUserSeated() override;
    void OnLocalUserLeaving() override;
    void ForgetChatTarget(WORD userIndex) override { m_PanelSink.ForgetChatTarget(userIndex); }
    const char* LearnRoomName() override;

    // The handlers of the room's commands (QuilletCommands.cpp).
    void OnSelfInfo(const BYTE* data, int length);
    void ShowFrame(BOOL hide);
    void OnMsgBoard(const BYTE* data, int length);

    // The frame dialog shows the sound and user in/out switches as they now are.
    void RefreshDialogButtons();
    void OnCountdownTimer(int chair);

    IModuleGameView* m_View = nullptr;
    tagGameInfo m_GameInfo{};
    HWND m_FrameWindow = nullptr;
    HWND m_GameWindow = nullptr;
    HWND m_DialogWindow = nullptr;
    int m_ChairCount = 1;
    std::string m_ModuleName;
    std::set<UINT> m_GameTimers;
    CQuilletSettings m_Settings{*this};
    BOOL m_bPropsEnabled = FALSE;
    CSafeLink m_Link;
    CQuilletSound m_Sound;
    CQuilletDownloads m_Downloads{*this};
    CQuilletKeepAlive m_KeepAlive{*this};
    CReadyCountdowns m_Countdowns;
    IRightView* m_pPanel = nullptr;
    BOOL m_bAutoSeat = FALSE;
    BYTE m_cbMessageBoard[113] = {};
    WORD m_wLocalUserIndex = 0xFFFF;
    char m_szLocalName[64] = {};
    CGameRoomControlHelper m_RoomControl;
    char m_szRoomName[32] = "未知";

    // The table.
    CUserList m_UserList;
    CQuilletTablePlay m_Play{*this};
    BOOL m_LookonAllowed = TRUE;
    CQuilletLevels m_Levels{*this};

    CQuilletProps m_Props{*this};
    CQuilletChat m_Chat{*this};
    CQuilletPanelSink m_PanelSink{*this};
    CQuilletUserCommands m_UserCommands{*this};
    CQuilletUserMenu m_UserMenu{*this};
    CQuilletRoomTexts m_RoomTexts{*this};
    // The server's boxes keep the web-window loader; the sign-on loader is held as the lobby holds
    // it. Only the lobby creates the components, so here they stay empty.
    CQuilletServerDialog m_ServerDialog{*this};
    CTempldateHelper<INolvar> m_Nolvar{IID_INolvar, 0x01010100, "Nolvar.dll", "CreateNolvar"};
    CQuilletLookon m_Lookon{*this};
    int m_nSeatAvatarFlag = 0;
};

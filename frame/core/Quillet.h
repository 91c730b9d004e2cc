#pragma once
// The frame core: the object the game module talks to (its IQuillet), owner of the scrambled link
// to the room and of every timer on the frame's main window, and the keeper of the core's life from
// initialisation to closing. The panel calls back into it through its panel sink (a base); its
// owned parts (downloads, props with the props client's sink, the chat component with the channel
// manager's sink, sound and music) keep their own fields and see it as IQuilletPartHost.

#include "components/Nolvar/Nolvar.h"
#include "frame/core/QuilletChat.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/core/GameRoomControlHelper.h"
#include "frame/core/ReadyCountdowns.h"
#include "frame/base/RightViewInterface.h"
#include "frame/base/RightViewSink.h"
#include "frame/core/SafeLink.h"
#include "frame/core/UserList.h"
#include "frame/core/QuilletDownloads.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/core/QuilletSound.h"
#include "frame/core/QuilletProps.h"
#include "lobby/core/loaders/TempldateHelper.h"
#include "lobby/core/loaders/VistalHelper.h"
#include "platform/skin/GetEmotion.h"

#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

class CUserMenu;

class CQuillet : public IQuillet,
                 public IQuilletPartHost,
                 public IRightViewSink {
public:
    // Ids 0-64 are the module's game timers; the frame's own start at 65.
    static constexpr UINT kLastGameTimer = 64;
    static constexpr UINT kKeepAliveTimer = 65;
    static constexpr UINT kKeepAliveMs = 10000;
    // The seat effects that wait, one timer per chair.
    static constexpr UINT kFirstAnimationTimer = CQuilletProps::kFirstAnimationTimer;
    static constexpr UINT kLastAnimationTimer = CQuilletProps::kLastAnimationTimer;
    // The keep-alive stops when the room's echo has been missing this long.
    static constexpr DWORD kEchoLostMs = 30000;
    // The frame's version, sent to the room at connect.
    static constexpr DWORD kFrameVersion = 0x000F001C;
    // What one raw command sent through the interface may carry.
    static constexpr int kMaxCommandData = 1023;

    // The level texts of the game's settings file: level, extlevel, extlevelscore, extlevelset.
    static constexpr int kLevelTexts = 4;
    static constexpr int kLevelTextSize = 1024;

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
    void CloseLink() override;
    void SetGameWindow(HWND window) { m_GameWindow = window; }
    // The frame dialog, told when the switches change (WM_USER+101) and when a board comes
    // (WM_USER+102).
    void SetDialogWindow(HWND window) { m_DialogWindow = window; }
    // The panel was folded or unfolded: the game hears of it.
    void OnPanelCollapsed(BOOL collapsed);
    // Asks the main window to close; its close rules decide.
    void CloseFrameWindow() override;

    BOOL SetGameTimer(UINT id, UINT ms) override;
    BOOL KillGameTimer(UINT id) override;
    // A raw channel command: 0 when the link took it.
    int SendCmd(BYTE command, const void* data, int length) override;
    BOOL IsConnected() { return m_Link.IsConnected(); }

    // Starts the countdown of each listed chair whose countdown is not running yet.
    void StartReadyCountdowns(std::span<const int> chairs);
    void StopReadyCountdown(int chair);
    void SetReadyCountdownStart(int value) { m_Countdowns.SetStartValue(value); }
    const CReadyCountdowns& Countdowns() const { return m_Countdowns; }
    // Starts the countdowns of the chairs the user list's start rule names.
    void StartReadyCountdowns();

    IModuleGameView* View() const override { return m_View; }
    const tagGameInfo& GameInfo() const override { return m_GameInfo; }
    HWND GameWindow() const override { return m_GameWindow; }
    int ChairCount() const { return m_ChairCount; }
    HWND FrameWindow() const override { return m_FrameWindow; }
    const std::string& ModuleName() const override { return m_ModuleName; }
    const char* LevelText(int which) const { return m_szLevelText[which]; }
    BOOL IsFlashEnabled() const { return m_nFlash; }
    int LookonFlag() const { return m_nLookonFlag; }
    BOOL ArePropsEnabled() const override { return m_bPropsEnabled; }
    WORD LocalUserIndex() const override { return m_wLocalUserIndex; }
    const char* LocalUserName() const { return m_szLocalName; }

    // The panel the core drives: the built-in one, or the game's own. Null is ignored.
    void SetRightView(IRightView* panel);
    IRightView* RightView() const override { return m_pPanel; }
    // A line into the panel's chat, in the frame's notice colour; `text` may hold HTML.
    void ShowSystemMessage(const char* text);
    // Brings the main window to the player's attention, flashing it when the game wants that.
    void RequestAttention(BOOL flash);
    // Opens a web page in the desktop's browser, maximised; above 32 when it opened. 0 for null.
    int OpenWebPage(const char* url) override;
    BOOL IsAutoSeatMode() const override { return m_bAutoSeat; }
    // The core's user menu, made only for a game that brings its own panel (QuilletUserMenu.cpp).
    CUserMenu* UserMenu() const { return m_pUserMenu.get(); }
    void ShowUserMenu(WORD userIndex);
    // The room's name as the game control tells it, "未知" until then.
    const char* GetRoomName() const { return m_szRoomName; }
    IRoomGameControl* RoomControl() const { return m_RoomControl.GetInterface(); }
    const BYTE* MessageBoard() const { return m_cbMessageBoard; }

    // The table's play: its users, the game's state and the operations of the plug-in interface
    // (QuilletOperations.cpp) and of the frame's sub-commands (FrameSubCommands.cpp).
    CUserList& UserList() override { return m_UserList; }
    // The local user's record, once the room has sent it; null before.
    CClientUserInfo* LocalUser() override;
    // The local user left the table: the table's users and the game's state start again.
    void OnLocalUserLeft();

    BOOL SendGameMessage(BYTE sub, const void* data, int length);
    BOOL SendReady();
    void SetLookonPermission(BOOL allow, WORD userIndex);
    void SetUserLookon(WORD userIndex, BOOL allow);
    void SendFloatMessage(const char* name, const char* text, DWORD value);
    BOOL SendHostProposal(const void* data, int length, BOOL pendingReady);
    BOOL CancelHostProposal();
    BOOL RequestNewSeat();
    BOOL AttachRightView(IRightView* view);
    void EnableSound(BOOL on);

    // Sound and music (QuilletSound.cpp).
    CQuilletSound& Sound() { return m_Sound; }
    const CQuilletSound& Sound() const { return m_Sound; }
    BOOL PlaySound(const char* file, BOOL async, BOOL loop) override { return m_Sound.PlaySound(file, async, loop); }
    void EnableFlashWindow(BOOL on);
    void ShowUserInOut(BOOL on);
    BOOL WriteConfigString(const char* key, const char* value);
    int ReadConfigInt(const char* key);
    int ReadConfigString(const char* key, char* buffer, int length);
    const char* GetLevelName(UINT index) const;
    // Status of one chair (or of every chair, -1) whose user is known; the game hears of each.
    void SetChairStatus(int chair, int status);

    // Game data of the room: [BYTE chair][BYTE sub][data].
    void OnGameData(const BYTE* data, int length);
    void OnFrameSubCommand(int chair, int sub, const BYTE* data, int length);
    void OnLevelTable(const BYTE* data, int length);
    void OnDownloadFileRecord(const BYTE* data, int length);
    CQuilletDownloads& Downloads() { return m_Downloads; }

    // The props (QuilletProps.cpp, QuilletPropertySink.cpp): the props client, the prop list, the
    // seat effects and the props client's sink.
    CQuilletProps& Props() { return m_Props; }
    const CQuilletProps& Props() const { return m_Props; }
    // Whether the game shows the seat avatars (its chair 0 gave a window for one); 0 for a module
    // too old for them.
    int GetSeatAvatarFlag() const { return m_Props.IsModuleRecentEnough() ? m_nSeatAvatarFlag : 0; }
    void SetSeatAvatarFlag(int flag) { m_nSeatAvatarFlag = flag; }

    BOOL IsGameIdle() const { return m_GameIdle; }
    BOOL IsReadyAllowed() const { return m_ReadyAllowed; }
    BOOL IsReadyPending() const { return m_ReadyPending; }
    BOOL IsHostProposalPending() const { return m_HostProposalPending; }
    int MasterChair() const { return static_cast<int>(m_MasterChair); }
    BOOL LookonAllowed() const { return m_LookonAllowed; }
    UINT LevelCount() const { return m_LevelCount; }

    // The core's sinks: its own for the panel (QuilletPanelSink.cpp), its parts' for the chat
    // component (QuilletChat.cpp) and the props client (QuilletPropertySink.cpp).
    IRightViewSink* PanelSink() { return this; }
    IChatChannelManagerSink* ChatSink() { return &m_Chat; }
    IPropertySink* PropSink() { return &m_Props; }
    int CheckNetwork(WORD userIndex);
    void DoCommand(int code);
    int SendChatText(const char* text, WORD target, const tagChatFormat* format);
    int SetUserRelation(WORD userIndex, int relation);
    void DoUserCommand(int code, INT_PTR a, INT_PTR b);
    INT_PTR GetOption(int code, void* out);
    WORD ChatTarget() const { return m_wChatTarget; }
    void SetChatTarget(WORD userIndex) { m_wChatTarget = userIndex; }
    WORD MasterChairUserIndex();
    const CIChatChannelManagerHelper& ChatManager() const { return m_Chat.Manager(); }
    IChatChannel* ChatChannel() const { return m_Chat.Channel(); }

    // Look-on (QuilletLookon.cpp): who may watch the local player, by the LookonFlag bits.
    BOOL IsLookonAllowed(WORD userIndex);
    void SetLookonFlag(int value);
    void AddLookonException(WORD userIndex);
    void RemoveLookonException(WORD userIndex);
    BOOL IsLookonException(WORD userIndex) const;
    BOOL IsSameClub(WORD userIndex);

    // Services (QuilletServices.cpp).
    // Opens a web page (http or https only); above 32 when it opened.
    int OpenUrlWithShow(const char* url, int show);
    WORD FindUserIndexByName(const char* name) override;
    void FormatUserLink(char* buffer, int size, WORD userIndex, COLORREF colour);
    void ListSpectators();
    void RepaintGameWindow();
    int GetLocalTableID();
    void PostLeaveMessage(BYTE kind, BYTE choice);

    // Level texts (QuilletLevels.cpp): the ranking component, the game, the settings file's two
    // rules and the built-in ladders, in that order.
    BOOL LoadRankModule();
    BOOL IsRankModuleLoaded() const { return m_pfnGetRank != nullptr; }
    const char* GetLevelText(const tagLevelQuery* query, int* outLevel, char* text, int length);

private:

    // The handlers of the room's commands about users (QuilletUserCommands.cpp); false for another
    // command.
    bool OnUserCommand(BYTE command, const BYTE* data, int length);
    void OnUserState(const BYTE* data, int length);
    void OnUserLeft(const BYTE* data, int length);
    void OnUserAway(const BYTE* data, int length, bool offline);
    void OnUserReady(const BYTE* data, int length);
    void OnUserSit(const BYTE* data, int length);
    void OnUserScore(const BYTE* data, int length);
    void OnTableChat(const BYTE* data, int length);
    // The blue line of a '/' emotion, empty when the text names none.
    std::string EmotionLine(CClientUserInfo& sender, CClientUserInfo* target, const std::string& typed);
    void OnUserListEnd();
    // Asks the game control, created on first use, for the room's name.
    void LearnRoomName();
    void OnNetCheckResult(const BYTE* data, int length);
    void OnUserInfo(const BYTE* data, int length);
    void OnUserScoreData(const BYTE* data, int length);
    void OnUserFace(const BYTE* data, int length);
    void SetUserScoreBlock(CClientUserInfo& user, const int block[5]);
    void UpdatePanelUser(WORD userIndex);
    // The user's network delay, on his chair's record too.
    void SetUserNetDelay(CClientUserInfo& user, int delay);
    void RefreshPanelUserIcon(int chair);

    // The handlers of the room's commands (QuilletCommands.cpp).
    void OnSelfInfo(const BYTE* data, int length);
    void OnAutoSeatMode();
    void ShowFrame(BOOL hide);
    void OnRoomNotice(const BYTE* data, int length);
    void OnAdUrl(const BYTE* data, int length);
    void OnSeatRefused(const BYTE* data, int length);
    void OnSystemText(const BYTE* data, int length);
    void OnCloseWithText(const BYTE* data, int length);
    void OnMsgBoard(const BYTE* data, int length);
    void OnKeepAliveEcho();


    // The server's dialog and link menu in the frame's box with the server's buttons
    // (QuilletServerDialog.cpp). RunButtonBox gives the button pressed, from 1, or 0 for none.
    void OnServerDialog(const BYTE* data, int length);
    void OnLinkMenu(const BYTE* data, int length);
    int RunButtonBox(const std::string& title, const std::string& text, UINT count,
                     const std::vector<std::string>& captions, UINT defaultIndex, DWORD userData);

    void LoadGameSettings();
    void CreateUserMenu();
    void DestroyUserMenu();
    // The frame dialog shows the sound and user in/out switches as they now are.
    void RefreshDialogButtons();
    void OnKeepAliveTimer();
    void OnCountdownTimer(int chair);

    IModuleGameView* m_View = nullptr;
    tagGameInfo m_GameInfo{};
    HWND m_FrameWindow = nullptr;
    HWND m_GameWindow = nullptr;
    HWND m_DialogWindow = nullptr;
    INT_PTR m_FrameStartMode = 0;
    int m_ChairCount = 1;
    std::string m_ModuleName;
    std::set<UINT> m_GameTimers;
    BOOL m_nFlash = TRUE;
    int m_nLookonFlag = 1;
    BOOL m_bPropsEnabled = FALSE;
    char m_szLevelText[kLevelTexts][kLevelTextSize] = {};
    CSafeLink m_Link;
    CQuilletSound m_Sound;
    CQuilletDownloads m_Downloads{*this};
    bool m_bEchoSeen = false;
    DWORD m_dwEchoTime = 0;
    DWORD m_dwReceiveTime = 0;
    CReadyCountdowns m_Countdowns;
    WORD m_wChatTarget = 0xFFFF;
    IRightView* m_pPanel = nullptr;
    BOOL m_bAutoSeat = FALSE;
    std::unique_ptr<CUserMenu> m_pUserMenu;
    BYTE m_cbMessageBoard[113] = {};
    WORD m_wLocalUserIndex = 0xFFFF;
    char m_szLocalName[64] = {};
    CGameRoomControlHelper m_RoomControl;
    char m_szRoomName[32] = "未知";
    CGetEmotion m_Emotion;

    // The table's play.
    struct LevelEntry {
        DWORD threshold;
        char name[33];
    };
    std::string ConfigFile() const;
    CUserList m_UserList;
    BOOL m_GameIdle = TRUE;
    BOOL m_PlainReady = TRUE;
    BOOL m_ReadyAllowed = TRUE;
    BOOL m_ReadyPending = FALSE;
    BOOL m_HostProposalPending = FALSE;
    DWORD m_MasterChair = 0;
    BOOL m_LookonAllowed = TRUE;
    DWORD m_ReservedValue = 0;
    LevelEntry m_Levels[32]{};
    UINT m_LevelCount = 0;
    BOOL m_LevelTablePresent = FALSE;

    CQuilletProps m_Props{*this};
    CQuilletChat m_Chat{*this};
    // The web-window and sign-on loaders are held as the lobby holds them; only the lobby creates
    // the components, so here they stay empty and a page meant for a web window goes to the room.
    CIVistalHelper m_Vistal;
    CTempldateHelper<INolvar> m_Nolvar{IID_INolvar, 0x01010100, "Nolvar.dll", "CreateNolvar"};
    WORD m_LookonExceptions[64] = {};
    BYTE m_cbLookonExceptionCount = 0;
    int m_nSeatAvatarFlag = 0;
    HMODULE m_hRankModule = nullptr;
    using GetRankProc = int (*)(int, int, int, int, int, int, int*, char*, int);
    GetRankProc m_pfnGetRank = nullptr;
};

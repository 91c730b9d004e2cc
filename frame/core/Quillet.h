#pragma once
// The frame core: the object the game module talks to (its IQuillet), owner of the scrambled link
// to the room and of every timer on the frame's main window, and the keeper of the core's life from
// initialisation to closing. The panel, the chat component's channel manager and the props client
// call back into it through its three sinks, the bases after IQuillet.

#include "components/Nolvar/Nolvar.h"
#include "components/Zallit/PropertySink.h"
#include "lobby/core/loaders/ChatChannelManagerHelper.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/core/GameRoomControlHelper.h"
#include "frame/core/ReadyCountdowns.h"
#include "frame/base/RightViewInterface.h"
#include "frame/base/RightViewSink.h"
#include "frame/core/SafeLink.h"
#include "frame/core/UserList.h"
#include "frame/core/VoPropertyInfoMgrHelper.h"
#include "frame/media/MusicPlayer.h"
#include "frame/downloads/SilentlyDownload.h"
#include "frame/media/SoundPool.h"
#include "frame/core/PropertyCtrlDLLHelper.h"
#include "lobby/core/loaders/TempldateHelper.h"
#include "lobby/core/loaders/VistalHelper.h"
#include "platform/skin/GetEmotion.h"

#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

class CUserMenu;

class CQuillet : public IQuillet, public IRightViewSink, public IChatChannelManagerSink, public IPropertySink {
public:
    // Ids 0-64 are the module's game timers; the frame's own start at 65.
    static constexpr UINT kLastGameTimer = 64;
    static constexpr UINT kKeepAliveTimer = 65;
    static constexpr UINT kKeepAliveMs = 10000;
    // The seat effects that wait, one timer per chair.
    static constexpr UINT kFirstAnimationTimer = 66;
    static constexpr UINT kLastAnimationTimer = 71;
    static constexpr UINT kAnimationDelayMs = 2000;
    // The record of a prop used at the table: user, target, prop id and 64 bytes of effect data.
    static constexpr int kEffectRecordSize = 72;
    static constexpr int kMaxProps = 32;
    // The prop bar's slots; the props client reports a seat effect's end with the chair below them.
    static constexpr int kPropBarSlots = 10;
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
    void CloseLink();
    void SetGameWindow(HWND window) { m_GameWindow = window; }
    // The frame dialog, told when the switches change (WM_USER+101) and when a board comes
    // (WM_USER+102).
    void SetDialogWindow(HWND window) { m_DialogWindow = window; }
    // The panel was folded or unfolded: the game hears of it.
    void OnPanelCollapsed(BOOL collapsed);
    // Asks the main window to close; its close rules decide.
    void CloseFrameWindow();

    BOOL SetGameTimer(UINT id, UINT ms);
    BOOL KillGameTimer(UINT id);
    // A raw channel command: 0 when the link took it.
    int SendCmd(BYTE command, const void* data, int length);
    BOOL IsConnected() { return m_Link.IsConnected(); }

    // Starts the countdown of each listed chair whose countdown is not running yet.
    void StartReadyCountdowns(std::span<const int> chairs);
    void StopReadyCountdown(int chair);
    void SetReadyCountdownStart(int value) { m_Countdowns.SetStartValue(value); }
    const CReadyCountdowns& Countdowns() const { return m_Countdowns; }
    // Starts the countdowns of the chairs the user list's start rule names.
    void StartReadyCountdowns();

    IModuleGameView* View() const { return m_View; }
    const tagGameInfo& GameInfo() const { return m_GameInfo; }
    int ChairCount() const { return m_ChairCount; }
    HWND FrameWindow() const { return m_FrameWindow; }
    const char* LevelText(int which) const { return m_szLevelText[which]; }
    BOOL IsFlashEnabled() const { return m_nFlash; }
    int LookonFlag() const { return m_nLookonFlag; }
    BOOL ArePropsEnabled() const { return m_bPropsEnabled; }
    WORD LocalUserIndex() const { return m_wLocalUserIndex; }
    const char* LocalUserName() const { return m_szLocalName; }

    // The panel the core drives: the built-in one, or the game's own. Null is ignored.
    void SetRightView(IRightView* panel);
    IRightView* RightView() const { return m_pPanel; }
    // A line into the panel's chat, in the frame's notice colour; `text` may hold HTML.
    void ShowSystemMessage(const char* text);
    // Brings the main window to the player's attention, flashing it when the game wants that.
    void RequestAttention(BOOL flash);
    // Opens a web page in the desktop's browser, maximised; above 32 when it opened. 0 for null.
    int OpenWebPage(const char* url);
    BOOL IsAutoSeatMode() const { return m_bAutoSeat; }
    // The core's user menu, made only for a game that brings its own panel (QuilletUserMenu.cpp).
    CUserMenu* UserMenu() const { return m_pUserMenu.get(); }
    void ShowUserMenu(WORD userIndex);
    // The room's name as the game control tells it, "未知" until then.
    const char* GetRoomName() const { return m_szRoomName; }
    IRoomGameControl* RoomControl() const { return m_RoomControl.GetInterface(); }
    const BYTE* MessageBoard() const { return m_cbMessageBoard; }

    // The table's play: its users, the game's state and the operations of the plug-in interface
    // (QuilletOperations.cpp) and of the frame's sub-commands (FrameSubCommands.cpp).
    CUserList& UserList() { return m_UserList; }
    // The local user's record, once the room has sent it; null before.
    CClientUserInfo* LocalUser();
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

    // Sound and music (QuilletSound.cpp): the switch off plays nothing; a null name or "null.wav"
    // stops everything.
    static constexpr int kMusicPlayers = 8;
    BOOL PlaySound(const char* file, BOOL async, BOOL loop);
    BOOL PlaySoundEx(const char* file, int volume, int pan);
    BOOL PlayMusic(const char* file, BOOL loop);
    void StopAllSounds();
    void StopAllMusic();
    // The main window's MM_MCINOTIFY: the end of a piece, or its failure.
    void OnMusicNotify(WPARAM flags, LPARAM device);
    const CSoundPool& SoundPool() const { return m_SoundPool; }
    const CMusicPlayer& MusicPlayer(int index) const { return m_MusicPlayers[index]; }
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
    // The module is missing or too old for the server: the player may fetch it; the frame ends.
    void PromptModuleDownload();

    // Downloads (QuilletDownloads.cpp) into the program folder under a plain file name.
    // Mode 1 in the download window (a trusted file then starts when asked, and the frame
    // closes); other modes in the background.
    BOOL DownloadFile(const char* url, const char* name, int mode, BOOL run);
    // In the download window; TRUE when the file is in place, else the player is told why.
    BOOL DownloadFileModal(const char* url, const char* name, BOOL run);
    // The module of `shortName` in the background, unless a background download runs, into the
    // file the loader opens at the next start; it takes its place only when the service signed it.
    void StartModuleUpdate(const char* url, const char* shortName);
    CSilentlyDownload& SilentDownload() { return m_SilentDownload; }

    // The props client, loaded on first need once the local user is known and props are enabled
    // (QuilletPropCommands.cpp).
    // Asked: the player hears that the props need a newer lobby and may fetch it.
    BOOL EnsurePropsClient(BOOL ask = FALSE);
    IPropertyOperate* PropsClient() const { return m_PropsClient.GetInterface(); }
    // Whether the game module takes the frame's prop effects.
    BOOL IsModuleRecentEnough() const;
    // Whether the game shows the seat avatars (its chair 0 gave a window for one); 0 for a module
    // too old for them.
    int GetSeatAvatarFlag() const { return IsModuleRecentEnough() ? m_nSeatAvatarFlag : 0; }
    void SetSeatAvatarFlag(int flag) { m_nSeatAvatarFlag = flag; }
    // A seat's rectangle on the screen into the main window, at least an effect's size and inside
    // the window.
    void FitEffectRect(RECT* rect, BOOL large) const;
    // The props client reports the end of a chair's seat effect (IPropertySink::SelectProperty
    // below the bar's slots): the target's effect that was kept plays.
    void OnSeatEffectEnded(int chair);
    bool IsAnimationPending(int chair) const {
        return chair >= 0 && chair < 6 && m_Animations[chair].pending;
    }
    int PropCount() const { return m_nPropCount; }
    const tagPropertyItem* PropList() const { return m_PropList; }

    BOOL IsGameIdle() const { return m_GameIdle; }
    BOOL IsReadyAllowed() const { return m_ReadyAllowed; }
    BOOL IsReadyPending() const { return m_ReadyPending; }
    BOOL IsHostProposalPending() const { return m_HostProposalPending; }
    int MasterChair() const { return static_cast<int>(m_MasterChair); }
    BOOL LookonAllowed() const { return m_LookonAllowed; }
    UINT LevelCount() const { return m_LevelCount; }

    // The core's sinks (QuilletPanelSink.cpp, QuilletChatSink.cpp, QuilletPropertySink.cpp).
    IRightViewSink* PanelSink() { return this; }
    IChatChannelManagerSink* ChatSink() { return this; }
    IPropertySink* PropSink() { return this; }
    int CheckNetwork(WORD userIndex);
    void DoCommand(int code);
    int SendChatText(const char* text, WORD target, const tagChatFormat* format);
    int SetUserRelation(WORD userIndex, int relation);
    void DoUserCommand(int code, INT_PTR a, INT_PTR b);
    INT_PTR GetOption(int code, void* out);
    WORD ChatTarget() const { return m_wChatTarget; }
    void SetChatTarget(WORD userIndex) { m_wChatTarget = userIndex; }
    WORD MasterChairUserIndex();
    BOOL GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId);
    const CIChatChannelManagerHelper& ChatManager() const { return m_ChatManager; }
    IChatChannel* ChatChannel() const { return m_pChatChannel; }
    // The prop the avatar-prop command leaves for the player to aim (IPropertySink::SelectProperty).
    void SetPendingPropUse(DWORD propId, const char* targetName, const BYTE data[16], int slot);
    int SelectedPropSlot() const { return m_nSelectedPropSlot; }
    BOOL GameShowsProps() const { return m_bGameShowsProps; }
    void SetGameShowsProps(BOOL on) { m_bGameShowsProps = on; }

    BOOL UseProperty(int propId, LPCSTR targetName, int reserved1, int reserved2, const void* data64) override;
    int BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) override;
    BOOL GiveProperty(int propId, LPCSTR receiverName) override;
    int BuyProperty(int propId) override;
    void EndPickTarget() override {}
    void OnPickTargetMove(HWND window) override;
    BOOL BeginPickTarget(LPSTR buffer, int size, HWND window) override;
    void Reserved7() override {}
    void OpenUrl(LPCSTR) override {}
    BOOL GetTargetAtCursor(LPSTR buffer, int size, HWND window) override;
    void SelectProperty(int index) override;
    int PropertyRequest(int kind, const void* data, int length) override;

    // The prop kind of show props.
    static constexpr int kShowPropKind = 14;
    // Whether the prop information names the prop of that kind.
    BOOL IsPropOfKind(int propId, int kind);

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
    void OpenPropsForUser(WORD userIndex);
    WORD FindUserIndexByName(const char* name);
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
    // The panel's prop list used on a user; a show prop only on a player, in a game that shows them.
    void UsePropFromList(int slot, WORD targetIndex);
    BOOL CheckShowPropUse(CClientUserInfo& target);
    // Makes the chat channel manager and hands it its colours.
    void CreateChatManager();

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

    // The prop commands and the chat component's channel data (QuilletPropCommands.cpp); false
    // for another command.
    bool OnPropCommand(BYTE command, const BYTE* data, int length);
    // `replay`: the record comes back from its chair's slot and plays now.
    void OnPropAvatar(const BYTE* data, int length, bool replay);
    void OnPropAnimation(const BYTE* data, int length);
    void OnPropList(const BYTE* data, int length);
    void OnPropInfoBox(const BYTE* data, int length);
    void OnChannelData(const BYTE* data, int length);
    void OnAnimationTimer(int chair);
    RECT SeatRect(const CClientUserInfo& user);
    // Plays a seat's effect file over its rectangle, ending the one that still plays.
    void PlaySeatEffect(int propId, const std::string& file, const RECT& rect, int chair);

    // The server's dialog and link menu in the frame's box with the server's buttons
    // (QuilletServerDialog.cpp). RunButtonBox gives the button pressed, from 1, or 0 for none.
    void OnServerDialog(const BYTE* data, int length);
    void OnLinkMenu(const BYTE* data, int length);
    int RunButtonBox(const std::string& title, const std::string& text, UINT count,
                     const std::vector<std::string>& captions, UINT defaultIndex, DWORD userData);

    void LoadGameSettings();
    void CreateUserMenu();
    void DestroyUserMenu();
    // The sound device, when the game asks for it (frame event 9 answers 2 or more).
    void InitSoundPool();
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
    CSoundPool m_SoundPool;
    CSilentlyDownload m_SilentDownload;
    CMusicPlayer m_MusicPlayers[kMusicPlayers];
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

    // Props.
    struct AnimationSlot {
        BYTE record[kEffectRecordSize];
        bool pending;
    };
    struct SecondEffect {
        std::string file;
        RECT rect;
        int chair;
        int propId;
    };
    PropertyCtrlDLLHelper m_PropsClient;
    AnimationSlot m_Animations[6]{};
    SecondEffect m_SecondEffect{};
    int m_nLastEffectChair = -1;
    tagPropertyItem m_PropList[kMaxProps]{};
    int m_nPropCount = 0;

    // The sinks' state.
    struct PendingPropUse {
        char szTarget[260];
        BYTE cbData[16];
        DWORD dwPropID;
        int nSlot;
    };
    CIChatChannelManagerHelper m_ChatManager;
    CIVoPropertyInfoMgrHelper m_PropInfo;
    // The web-window and sign-on loaders are held as the lobby holds them; only the lobby creates
    // the components, so here they stay empty and a page meant for a web window goes to the room.
    CIVistalHelper m_Vistal;
    CTempldateHelper<INolvar> m_Nolvar{IID_INolvar, 0x01010100, "Nolvar.dll", "CreateNolvar"};
    IChatChannel* m_pChatChannel = nullptr;
    BOOL m_bGameShowsProps = FALSE;
    PendingPropUse m_PendingProp{};
    int m_nSelectedPropSlot = -1;
    WORD m_LookonExceptions[64] = {};
    BYTE m_cbLookonExceptionCount = 0;
    int m_nSeatAvatarFlag = 0;
    HMODULE m_hRankModule = nullptr;
    using GetRankProc = int (*)(int, int, int, int, int, int, int*, char*, int);
    GetRankProc m_pfnGetRank = nullptr;
};

/*
 * Carries the core from initialisation through the channel connection to closing. The
 * initialisation comes first: it stores the game view, the window and the chair count that the
 * later steps use, and fills the shared start values. After that the main window hands in channel
 * notifications and timer ids, which are passed to the command handler, an owned part or the game
 * view. Timers on the main window are recorded in one set, so that they can be stopped together
 * before the window closes.
 */
#include "frame/core/Quillet.h"

#include "frame/base/FrameStart.h"
#include "frame/base/SkinDefs.h"
#include "frame/core/QuilletOperations.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/version/FileVersionInfo.h"
#include "platform/base/Gbk.h"
#include "platform/ipc/IpcProtocol.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Library.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Time.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowApi.h"

#include <algorithm>
#include <climits>
#include <cstring>

CQuillet::CQuillet() : IQuillet{&frame::QuilletOperations()} {}

CQuillet::~CQuillet() {
    CloseLink();
    // The game's window goes with the core: no message is forwarded to it any more.
    frame::ForwardedMessages().clear();
    m_UserMenu.Destroy();
}

BOOL CQuillet::Init(IModuleGameView* view, const tagGameInfo* info, HWND frameWindow,
                    const char* moduleName) {
    if (view == nullptr || info == nullptr) {
        return FALSE;
    }
    m_View = view;
    // The record is copied whole, so the caller's may be a local one; the texts used from it are
    // then terminated here, whatever the module wrote.
    std::memcpy(&m_GameInfo, info, sizeof(m_GameInfo));
    m_FrameWindow = frameWindow;
    if (m_GameInfo.window.skinFolder[0] == '\0') {
        platform::CopyGbk(m_GameInfo.window.skinFolder, sizeof(m_GameInfo.window.skinFolder), "framedefault");
    }
    m_GameInfo.moduleShortName[sizeof(m_GameInfo.moduleShortName) - 1] = '\0';
    m_GameInfo.windowTitle[sizeof(m_GameInfo.windowTitle) - 1] = '\0';
    m_Play.SetFrameStartMode(m_View->vtbl->OnFrameEvent(m_View, kFrameEventUsesFrameStart, 0, 0));
    m_ModuleName = moduleName != nullptr ? std::string(moduleName).substr(0, 259) : std::string();
    // At least one chair, because the countdown's view chair is computed modulo this count.
    m_ChairCount = std::clamp(m_View->vtbl->GetChairCount(m_View), 1, 6);
    m_UserList.SetChairCount(m_ChairCount);

    frame::FrameStartValues& start = frame::StartValues();
    start.programFolder = platform::ProgramFolder();
    start.gameFolder = start.programFolder + "\\" + m_GameInfo.moduleShortName;
    frame::ChooseSkin(start.programFolder, m_GameInfo.window.skinFolder);
    // Relative file names resolve against the game's folder from here on, for the whole process.
    SetCurrentDirectory(start.gameFolder.c_str());
    m_Levels.LoadTexts(m_Settings.File());
    m_Settings.Load();
    m_Chat.CreateManager(start.programFolder.c_str());
    m_Levels.LoadRankModule();
    start.scoreMode = m_GameInfo.scoreMode;
    // Props need a props client of the second generation or later.
    CFileVersionInfo props(CFileVersionInfo::kFrameMaxBlockSize);
    DWORD high = 0;
    DWORD low = 0;
    // The tests run in order, so `high` is read only after the version was found: a low word of 2
    // enables the props, 1 does not.
    m_bPropsEnabled = props.Open((start.programFolder + "\\Zallit.dll").c_str()) &&
                      props.GetProductVersion(high, low) && LOWORD(high) >= 2;
    m_UserMenu.Create(this, PanelSink());
    m_Sound.Open(m_View, m_FrameWindow);
    return TRUE;
}

BOOL CQuillet::Connect(const char* channelName, HWND window) {
    if (channelName == nullptr || window == nullptr) {
        return FALSE;
    }
    if (m_Link.Connect(channelName, window)) {
        m_KeepAlive.Start();
        // Lowest byte first: 0x000F001C goes out as 1C 00 0F 00.
        const BYTE version[4] = {LOBYTE(kFrameVersion), HIBYTE(kFrameVersion), LOBYTE(kFrameVersion >> 16),
                                 HIBYTE(kFrameVersion >> 16)};
        SendCmd(IPC_CMD_FRAME_VERSION, version, sizeof(version));
    }
    return m_Link.IsConnected();
}

void CQuillet::OnLinkEvent(int event) {
    if (event == IPC_NOTIFY_CLOSED) {
        OnLinkClosed();
        return;
    }
    if (event != IPC_NOTIFY_DATA) {
        return;
    }
    BYTE command = 0;
    BYTE data[IPC_RECEIVE_BUFFER];
    int length = 0;
    // One notification takes one command from the link; a failed receive is dropped without
    // closing anything.
    if (m_Link.Recv(&command, data, &length) != 0) {
        return;
    }
    OnChannelCommand(command, data, length);
}

// The quit message ends the loop directly, so the game is not asked through CanClose.
void CQuillet::OnLinkClosed() {
    CloseLink();
    PostQuitMessage(0);
}

// Returns 1 for data over the limit, with nothing sent; otherwise the link's own result.
int CQuillet::SendCmd(BYTE command, const void* data, int length) {
    if (length > kMaxCommandData) {
        return 1;
    }
    return m_Link.Send(command, data, length);
}

BOOL CQuillet::SetGameTimer(UINT id, UINT ms) {
    if (SetTimer(m_FrameWindow, id, ms, nullptr) == 0) {
        return FALSE;
    }
    // Recorded only once the timer runs. Setting the same id again replaces the timer and leaves
    // one entry.
    m_GameTimers.insert(id);
    return TRUE;
}

BOOL CQuillet::KillGameTimer(UINT id) {
    m_GameTimers.erase(id);
    return KillTimer(m_FrameWindow, id);
}

void CQuillet::KillAllGameTimers() {
    KillGameTimersUpTo(UINT_MAX);
}

// The set is sorted, so the walk stops at the first id above `last`: with 3, 64 and 70 set and
// `last` 64, only 70 stays. Erasing returns the next entry, which keeps the iterator valid.
void CQuillet::KillGameTimersUpTo(UINT last) {
    for (auto it = m_GameTimers.begin(); it != m_GameTimers.end() && *it <= last;) {
        KillTimer(m_FrameWindow, *it);
        it = m_GameTimers.erase(it);
    }
}

// The game's range is tested first, so ids 0 to 64 reach the view and no part of the frame. For a
// range with one timer per chair, the offset from its first id is the chair.
void CQuillet::OnTimer(UINT id) {
    if (id <= kLastGameTimer) {
        if (m_View != nullptr) {
            m_View->vtbl->OnTimer(m_View, id, 0);
        }
    } else if (id == kKeepAliveTimer) {
        m_KeepAlive.OnTimer();
    } else if (id >= kFirstAnimationTimer && id <= kLastAnimationTimer) {
        m_Props.OnAnimationTimer(static_cast<int>(id - kFirstAnimationTimer));
    } else if (id >= CReadyCountdowns::kFirstTimer && id <= CReadyCountdowns::kLastTimer) {
        OnCountdownTimer(static_cast<int>(id - CReadyCountdowns::kFirstTimer));
    }
}

void CQuillet::StartReadyCountdowns(std::span<const int> chairs) {
    for (int chair : chairs) {
        if (m_Countdowns.Start(chair)) {
            // Set through SetGameTimer, so KillAllGameTimers stops the countdowns as well.
            SetGameTimer(m_Countdowns.Slot(chair).nTimerId, m_Countdowns.Slot(chair).nInterval);
        }
    }
}

void CQuillet::StopReadyCountdown(int chair) {
    if (m_Countdowns.Stop(chair)) {
        KillGameTimer(m_Countdowns.Slot(chair).nTimerId);
    }
}

void CQuillet::StartReadyCountdowns() {
    int count = 0;
    int chairs[CUserList::kMaxChairs] = {};
    if (m_UserList.CheckStartRule(&count, chairs)) {
        // The clamp turns a negative count into an empty list and holds a large one to six chairs.
        StartReadyCountdowns(std::span<const int>(chairs, static_cast<std::size_t>(std::clamp(count, 0, 6))));
    }
}

void CQuillet::OnCountdownTimer(int chair) {
    int value = 0;
    switch (m_Countdowns.Tick(chair, &value)) {
    case CReadyCountdowns::Step::Idle:
        return;
    case CReadyCountdowns::Step::Ended:
        // The timer goes only if the chair's countdown is no longer active after this tick.
        if (!m_Countdowns.IsActive(chair)) {
            KillGameTimer(m_Countdowns.Slot(chair).nTimerId);
        }
        // The player who did not get ready in time leaves the table.
        if (const CClientUserInfo* local = LocalUser();
            local != nullptr && local->IsPlayer() && local->GetChairID() == chair) {
            // The link is closed first: CanClose agrees at once without a connection, so the game
            // cannot hold the window open.
            CloseLink();
            CloseFrameWindow();
        }
        return;
    case CReadyCountdowns::Step::Report:
        if (const CClientUserInfo* local = LocalUser(); m_View != nullptr && local != nullptr) {
            // Chairs are turned so that the local player's is 0: with six chairs and the local
            // player on 2, chair 1 becomes (6 + 1 - 2) % 6 = 5. The inner remainder keeps the sum
            // from going negative when the local chair number exceeds the count.
            const int viewChair = (m_ChairCount + chair - local->GetChairID() % m_ChairCount) % m_ChairCount;
            m_View->vtbl->OnCountdown(m_View, viewChair, value, 0);
        }
        return;
    }
}

BOOL CQuillet::CanClose() {
    // A looker-on leaves freely; a player, or a user not known yet, asks the game.
    if (const CClientUserInfo* local = LocalUser();
        !IsConnected() || (local != nullptr && !local->IsPlayer())) {
        return TRUE;
    }
    // While connected and without a view there is nobody to ask, and the close is refused.
    return m_View != nullptr ? m_View->vtbl->CanClose(m_View, 0, 0) : FALSE;
}

void CQuillet::CloseLink() {
    m_Link.Close();
}

void CQuillet::CloseFrameWindow() {
    if (m_FrameWindow != nullptr && IsWindow(m_FrameWindow)) {
        // Posted, not sent, so the caller finishes before the window handles the close, which
        // still passes through CanClose.
        PostMessage(m_FrameWindow, WM_CLOSE, 0, 0);
    }
}

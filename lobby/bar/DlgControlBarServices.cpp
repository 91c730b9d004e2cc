// The control bar's services: the instant-messaging thread, the mission tip and page, and the
// update packages.
#include "lobby/bar/DlgControlBar.h"

#include "lobby/bar/ControlBarParts.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/DlgGetMission.h"
#include "lobby/logon/DownloadTasks.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/ProgramLauncher.h"
#include "lobby/logon/YixProxy.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgMessage.h"
#include "lobby/services/FriendThread.h"
#include "platform/base/Format.h"
#include "platform/base/SecretWipe.h"
#include "platform/mfc/MessageBox.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"

#include <cstring>

using namespace controlbar;

// ---- Instant messaging ----

void CDlgControlBar::StartYixThread() {
    StopYixThread();
    AbandonedYixThreads(); // those that ended meanwhile go
    m_bYixOnline = 0;
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    // The module logs on through the proxy the lobby view logged on through.
    tagYixProxyInfo proxy{};
    if (m_pPlaceView && m_pPlaceView->GetLogonDialog() != nullptr) {
        proxy = MakeYixProxyInfo(m_pPlaceView->GetLogonDialog()->GetProxy());
    }
    auto thread = std::make_unique<CFriendThread>(user.dwUserID, user.szLogonKey, this, proxy);
    platform::WipeSecret(proxy.szProxyPassword, sizeof(proxy.szProxyPassword));
    if (thread->CreateThread()) {
        m_pYixThread = std::move(thread);
    }
}

void CDlgControlBar::StopYixThread(DWORD limitMs) {
    // Taken out before the wait pumps messages: a refused log-on or the module's own quit handled
    // meanwhile calls this again and finds no thread to stop.
    auto thread = std::move(m_pYixThread);
    if (!thread) {
        return;
    }
    m_bYixOnline = 0;
    KillTimer(IDT_CB_YIX_LISTS);
    thread->PostThreadMessage(WM_QUIT, 0, 0);
    const DWORD start = GetTickCount();
    MSG msg{};
    while (!thread->HasEnded() && GetTickCount() - start < limitMs) {
        // The module's last callbacks are posted here; the thread is not waited on unpumped.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        Sleep(5);
    }
    if (thread->HasEnded()) {
        thread->Join();
        return;
    }
    // A module that keeps its thread past the limit is left to end by itself: the lobby does not
    // hang on it. The thread object stays as long as the thread runs (it still uses it).
    g_GlobalSettings.ShowGlobalMessage("好友系统没有及时关闭，它将在后台结束。", 5000, 0);
    AbandonedYixThreads().push_back(thread.release());
}

std::vector<CFriendThread*>& CDlgControlBar::AbandonedYixThreads() {
    // Those still running at the program's end are never joined nor freed.
    static auto* threads = new std::vector<CFriendThread*>;
    for (auto it = threads->begin(); it != threads->end();) {
        if ((*it)->HasEnded()) {
            (*it)->Join();
            delete *it;
            it = threads->erase(it);
        } else {
            ++it;
        }
    }
    return *threads;
}

BOOL CDlgControlBar::PostToYixThread(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_pYixThread ? m_pYixThread->PostRequest(message, wParam, lParam) : FALSE;
}

HWND CDlgControlBar::GetYixFriendWindow() const {
    return m_pYixThread ? m_pYixThread->GetFriendWindow() : nullptr;
}

BOOL CDlgControlBar::OpenYixChat(DWORD userID, LPCSTR userName) const {
    return m_pYixThread ? m_pYixThread->PostOpenChat(userID, userName) : FALSE;
}

IYixModuleCtrl* CDlgControlBar::GetYixModule() const {
    return m_pYixThread ? m_pYixThread->GetModule() : nullptr;
}

BOOL CDlgControlBar::CallYixModule(const std::function<void(IYixModuleCtrl&)>& call) const {
    return m_pYixThread ? m_pYixThread->CallModule(call) : FALSE;
}

void CDlgControlBar::OnLogonResult(int result) {
    PostMessage(WM_YIX_EVENT, result == 0 ? YIX_LOGGED_ON : YIX_LOGON_FAILED, result);
}

void CDlgControlBar::OnStatusChange(int status) {
    if (status == 2) {
        PostMessage(WM_YIX_EVENT, YIX_OFFLINE, status);
    }
}

void CDlgControlBar::OnNewMessage(WPARAM wParam, LPARAM lParam) {
    PostMessage(WM_YIX_NEW_MESSAGE, wParam, lParam);
}

void CDlgControlBar::OnClubMessage(int, LPCSTR sender, LPCSTR text, int) {
    QueueClubLine(sender, text, FALSE);
}

void CDlgControlBar::OnClubDeclaration(int, LPCSTR text) {
    QueueClubLine(nullptr, text, TRUE);
}

void CDlgControlBar::AddClubLine(LPCSTR sender, LPCSTR text) {
    QueueClubLine(sender, text, FALSE);
}

void CDlgControlBar::QueueClubLine(LPCSTR sender, LPCSTR text, BOOL declaration) {
    // The rooms belong to the lobby's thread: the texts are copied here and handed over there.
    // A lobby that stops taking them keeps the newest few hundred, not every line of the club.
    constexpr std::size_t kMostWaiting = 256;
    if (text == nullptr) {
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(m_ClubLock);
        if (m_ClubLines.size() >= kMostWaiting) {
            m_ClubLines.erase(m_ClubLines.begin());
        }
        wake = m_ClubLines.empty();
        m_ClubLines.push_back(ClubLine{sender != nullptr ? sender : "", text, declaration});
    }
    if (wake && !PostMessage(WM_CB_CLUB_LINES)) {
        std::lock_guard<std::mutex> guard(m_ClubLock);
        m_ClubLines.clear(); // no window to take them: none will come for these either
    }
}

LRESULT CDlgControlBar::OnClubLines(WPARAM, LPARAM) {
    std::vector<ClubLine> lines;
    {
        std::lock_guard<std::mutex> guard(m_ClubLock);
        lines.swap(m_ClubLines);
    }
    for (const ClubLine& line : lines) {
        for (UINT i = 0; i < m_Rooms.m_nRoomCount; ++i) {
            if (CRoomFormView* room = m_Rooms.m_pRooms[i]) {
                room->GetChat().AddClubChatLine(line.declaration ? nullptr : line.sender.c_str(),
                                                line.text.c_str(), line.declaration);
            }
        }
    }
    return 0;
}

void CDlgControlBar::OnEnterRoom(DWORD kindID, DWORD serverID, int) {
    PostMessage(WM_YIX_ENTER_ROOM, kindID, static_cast<LPARAM>(serverID));
}

void CDlgControlBar::OnQuit(int value) {
    PostMessage(WM_YIX_EVENT, YIX_QUIT, value);
}

LRESULT CDlgControlBar::OnYixEvent(WPARAM wParam, LPARAM) {
    switch (wParam) {
    case YIX_LOGGED_ON:
        if (m_pYixThread) {
            OnYixLoggedOn();
        }
        break;
    case YIX_OFFLINE:
        if (m_pYixThread) {
            m_pYixThread->PostRequest(WM_FRIEND_SHOW, 0, 0);
        }
        m_bYixOnline = 0;
        break;
    default: // the log-on failed or the module quit
        StopYixThread();
        break;
    }
    return 0;
}

void CDlgControlBar::OnYixLoggedOn() {
    if (m_pMainWindow != nullptr) {
        m_pMainWindow->SendMessage(WM_MAIN_DOCK_FRIENDS, 0, 0);
    }
    if (g_LobbyOptions.m_bStartREVazoV1) {
        m_pYixThread->PostRequest(WM_FRIEND_SHOW, 5, 0);
    }
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    tagYixOwnStatus status{};
    status.dwUserID = user.dwUserID;
    status.wGloryID = user.wGloryID;
    status.dwGloryScore = static_cast<DWORD>(user.nGloryScore);
    status.dwSpecialFlag = static_cast<DWORD>(user.nSpecialFlag);
    status.cbMember = user.cbMember;
    status.cbMemberClass = user.cbMemberClass;
    status.cbGloryLevel = user.cbGloryLevel;
    status.dwGrowValue = static_cast<DWORD>(user.nGrowValue);
    if (status.wGloryID != 0 || status.dwSpecialFlag != 0 || status.dwGrowValue != 0 ||
        status.cbMember != 0) {
        CallYixModule([&status](IYixModuleCtrl& module) { module.SetStatus(&status); });
    }
    SetTimer(IDT_CB_YIX_LISTS, 1000, nullptr);
    m_bYixOnline = 1;
}

LRESULT CDlgControlBar::OnYixEnterRoom(WPARAM wParam, LPARAM lParam) {
    if (m_pPlaceView) {
        m_pPlaceView->EnterServerByID(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam), 0, 255);
    }
    return 0;
}

LRESULT CDlgControlBar::OnYixNewMessage(WPARAM wParam, LPARAM lParam) {
    if (m_pMainWindow != nullptr) {
        m_pMainWindow->SendMessage(WM_YIX_NEW_MESSAGE, wParam, lParam);
    }
    return 0;
}

void CDlgControlBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_CB_YIX_LISTS) {
        return;
    }
    KillTimer(IDT_CB_YIX_LISTS);
    RefreshYixLists();
    // The open rooms re-read the relation of everyone on the black list, then the friend list.
    const auto refresh = [](const auto& list) {
        for (const DWORD userID : list) {
            if (userID == 0) {
                break;
            }
            CRoomFormView::RefreshUserRelationInAllRooms(userID);
        }
    };
    refresh(m_dwYixBlackList);
    refresh(m_dwYixFriends);
}

BOOL CDlgControlBar::RefreshYixLists() {
    if (GetYixModule() == nullptr ||
        g_GlobalSettings.ReadIniInt(INI_KIND_SERVICE, "YixOption", "Yix_FriendSort", 0) == 0) {
        return TRUE;
    }
    m_dwYixFriends.fill(0);
    m_dwYixBlackList.fill(0);
    CallYixModule([this](IYixModuleCtrl& module) {
        int count = static_cast<int>(m_dwYixFriends.size());
        module.GetList(m_dwYixFriends.data(), &count, YIX_LIST_FRIENDS);
        count = static_cast<int>(m_dwYixBlackList.size());
        module.GetList(m_dwYixBlackList.data(), &count, YIX_LIST_BLACK);
    });
    // The last entry always ends a list, whatever the module wrote.
    m_dwYixFriends.back() = 0;
    m_dwYixBlackList.back() = 0;
    return TRUE;
}

BOOL CDlgControlBar::IsInYixList(DWORD userID, int list) const {
    const DWORD* ids = list != 0 ? m_dwYixBlackList.data() : m_dwYixFriends.data();
    const size_t capacity = list != 0 ? m_dwYixBlackList.size() : m_dwYixFriends.size();
    for (size_t i = 0; i < capacity && ids[i] != 0; ++i) {
        if (ids[i] == userID) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDlgControlBar::StartYixProgram(BOOL offerDownload, BOOL checkOnly, BOOL mode) {
    char tip[256]{};
    g_GlobalSettings.ReadIniString(tip, sizeof(tip), INI_KIND_SERVICE, "YixOption", "Yix_DownLoadTip", "");
    const std::string folder = std::string(g_GlobalSettings.m_szProgramFolder) + "YixMsg\\";
    const std::string program = folder + "YixMsg.exe";
    if (GetFileAttributes(program.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (checkOnly) {
            return TRUE;
        }
        const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
        // An outside program whose command line carries the log-on key, as it expects.
        const std::vector<std::string> arguments{
            std::to_string(static_cast<LONG>(user.dwUserID)), mode ? "0" : "1",
            std::string(user.szLogonKey, strnlen(user.szLogonKey, sizeof(user.szLogonKey)))};
        if (LaunchProgram(program, arguments, false, folder) >= 0) {
            return TRUE;
        }
        g_GlobalSettings.ShowGlobalMessage("[ VantoYix ] 启动失败！", 1000, 0);
        return FALSE;
    }
    if (!offerDownload) {
        return FALSE;
    }
    if (g_GlobalSettings.ShowMessageBox(m_pMainWindow != nullptr ? m_pMainWindow->m_hWnd : nullptr, tip,
                                        "系统提示", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return FALSE;
    }
    char url[256]{};
    g_GlobalSettings.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "YixOption", "Yix_DownLoadUrl", "");
    // Into a staging folder of its own in the data folder, never the program folder, and as a
    // package (type 1) under a name the download service chooses: what the address calls the file
    // (a program's, a library's or the user's settings' name) replaces nothing.
    const std::string staging = std::string(g_GlobalSettings.m_szDataFolder) + "downLoads\\YixMsg";
    const tagDownloadTask task = MakeDownloadTask(1, 1, "VantorioYix聊天软件", url, staging.c_str());
    if (g_GlobalSettings.m_szDataFolder[0] == 0 || !IsInstallerUrl(url) ||
        m_DownService.AddTask(&task) == nullptr) {
        g_GlobalSettings.OpenUrlInBrowser(url, 0);
    }
    return FALSE;
}

// ---- Missions ----

BOOL CDlgControlBar::ShowMissionTip(const tagMissionTip* record) {
    if (!m_pMissionTip) {
        m_pMissionTip = std::make_unique<CDlgGetMission>();
    }
    if (m_pMissionTip->m_hWnd == nullptr && !m_pMissionTip->Create(IDD_GET_MISSION, nullptr)) {
        return TRUE;
    }
    m_pMissionTip->SetWindowPos(nullptr, 260, 29, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pMissionTip->SetMission(record);
    bool show = true;
    if (record != nullptr && record->cbKind == 1) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        const int today = CDlgGetMission::DayKey(now);
        show = today != g_GlobalSettings.ReadIniInt(INI_KIND_USER, "OptionsLogon", "LastMissionTipDay", 0);
        if (show) {
            g_GlobalSettings.WriteIniInt(INI_KIND_USER, "OptionsLogon", "LastMissionTipDay", today);
        }
    } else if (record != nullptr && record->cbKind == 2) {
        show = m_Rooms.m_nRoomCount < 2;
    }
    if (show) {
        m_pMissionTip->ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (m_pMainWindow != nullptr) {
        ::SetActiveWindow(m_pMainWindow->m_hWnd);
    }
    return TRUE;
}

BOOL CDlgControlBar::ShowMissionWeb() {
    const std::string url = GetServiceUrl("Mission_Url", 256);
    if (!m_pMissionWeb) {
        m_pMissionWeb = std::make_unique<CIVistalHelper>();
    }
    if (m_pMissionWeb->GetComponent() == nullptr && !m_pMissionWeb->Open()) {
        return TRUE;
    }
    m_pMissionWeb->GetComponent()->SetSize(435, 298);
    m_pMissionWeb->GetComponent()->SetSink(this);
    m_pMissionWeb->GetComponent()->OpenUrl(url.c_str());
    return TRUE;
}

int CDlgControlBar::OnNavigate(LPCSTR url) {
    char key[260]{};
    g_GlobalSettings.ReadIniString(key, sizeof(key), INI_KIND_SERVICE, "URL", "MissionRefreshKey", "");
    // An empty key is in every address.
    if (url == nullptr || std::strstr(url, key) == nullptr) {
        return 0;
    }
    int result = 0;
    for (UINT i = 0; i < m_Rooms.m_nRoomCount; ++i) {
        if (CRoomFormView* room = m_Rooms.m_pRooms[i]) {
            result = room->SendMissionRefresh();
        }
    }
    return result;
}

// ---- The update package ----

LRESULT CDlgControlBar::OnUpdatePackage(WPARAM, LPARAM) {
    if (m_UpdateNotice.szUrl[0] == '\0') {
        return 0;
    }
    if (m_UpdateNotice.cbAsk) {
        m_bNoModalQuestion = 0;
        const int answer = ShowQuestion(
            platform::FormatString("是否现在安装更新包：[ %s ]", m_UpdateNotice.szVersion).c_str(),
            MB_YESNO | MB_ICONQUESTION);
        m_bNoModalQuestion = 1;
        if (answer != IDYES) {
            return 0;
        }
    }
    std::string url = m_UpdateNotice.szUrl;
    if (g_GlobalSettings.ReadIniInt(INI_KIND_SERVICE, "DownloadOpt", "Seed", 0) != 0) {
        url = AppendSeed(url, static_cast<int>(GetTickCount() % 10000));
    }
    DownloadPackage(m_UpdateNotice.cbType, m_UpdateNotice.cbFlag, m_UpdateNotice.szVersion, url,
                    m_UpdateNotice.szUrl, std::string(g_GlobalSettings.m_szDataFolder) + "downLoads",
                    m_UpdateNotice.cbAsk);
    return 0;
}

BOOL CDlgControlBar::OfferLobbyUpdate(const tagUpdateNotice& notice) {
    if (notice.strAddress.empty()) {
        return FALSE;
    }
    if (notice.cbAsk) {
        CDlgMessage box(TRUE, 15, TRUE, nullptr);
        box.SetMessage(
            platform::FormatString("游戏大厅已经更新,是否升级为新版本:[%s]", notice.strVersion.c_str())
                .c_str());
        if (box.DoModal() != IDYES) {
            return FALSE;
        }
    }
    // Into the packages' own folder, never the user data folder itself: a package named like the
    // user's settings (CorvaneRes.ini, Users.INI) must not replace them.
    return DownloadPackage(notice.cbType, notice.cbFlag, notice.strVersion.c_str(), notice.strAddress,
                           notice.strAddress, std::string(g_GlobalSettings.m_szDataFolder) + "downLoads",
                           notice.cbAsk);
}

BOOL CDlgControlBar::DownloadPackage(int type, int flag, LPCSTR title, const std::string& url,
                                     const std::string& browserUrl, const std::string& folder, BOOL agreed) {
    // A server names the package: it is fetched only over HTTPS (any other address is dropped)
    // and never run by the service. A task the service does not take goes to the browser.
    if (!IsInstallerUrl(url.c_str())) {
        return FALSE;
    }
    const tagDownloadTask task = MakeDownloadTask(type, flag, title, url.c_str(), folder.c_str());
    if (m_DownService.AddTask(&task) != nullptr) {
        return TRUE;
    }
    // A server's address opens nothing by itself: a notice that did not ask asks now.
    if (!agreed) {
        m_bNoModalQuestion = 0;
        const int answer =
            ShowQuestion(platform::FormatString("无法自动下载更新包：[ %s ]\n是否用浏览器打开下载地址：\n%s",
                                                title, browserUrl.c_str())
                             .c_str(),
                         MB_YESNO | MB_ICONQUESTION);
        m_bNoModalQuestion = 1;
        if (answer != IDYES) {
            return TRUE;
        }
    }
    g_GlobalSettings.OpenUrlInBrowser(browserUrl.c_str(), 0);
    return TRUE;
}

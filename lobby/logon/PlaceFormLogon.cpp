// The lobby view's side of the log-on road: completing the log-on (what to enter or select, the
// refresh timers), the timers' work, the own user's records, the server's message box, game
// tokens, and the log-out.

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/CommandLineValues.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonTypes.h"
#include "lobby/logon/MissionGetOnline.h"
#include "lobby/logon/MissionGetOpenPlatformUserToken.h"
#include "lobby/logon/MissionGetOpenPlatformUserTokenQuisp.h"
#include "lobby/logon/MissionGetServer.h"
#include "lobby/logon/MissionGetSubStationOnline.h"
#include "lobby/logon/MissionGetSubStationServer.h"
#include "lobby/logon/PlaceControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/Time.h"

#include <cstring>

namespace {

constexpr UINT REFRESH_KINDS_MS = 10000;
constexpr UINT YIX_START_MS = 2000;
constexpr UINT ROOT_PAGE_AGAIN_MS = 5000;
constexpr const char* kCaption = "游戏广场：";

} // namespace

// Puts the lobby's caption on the box and hands back the pressed button, which EnterSelectedGame
// compares with IDYES.
int CPlaceFormView::ShowMessage(LPCSTR text, UINT flags) {
    return g_GlobalSettings.ShowSystemMessage(kCaption, text, flags);
}

// ---- Completing the log-on ----

void CPlaceFormView::OnLogonComplete() {
    m_Tree.SetFocus();
    if (m_pControlBar != nullptr) {
        m_pControlBar->SetLoggedOn();
    }
    if (m_bFailHelpShown) {
        // Before the auto-enter choice, which may open a page of its own.
        m_bFailHelpShown = FALSE;
        // While the root has no page address yet, the timer tries again after 5 seconds.
        if (CTreeInside* root = m_Tree.GetInside(0); root != nullptr && root->m_InsideItem.szText[0] != 0) {
            NavigateWeb(root->m_InsideItem.szText, 0, 0, FALSE);
        } else {
            SetTimer(IDT_PLACE_ROOT_PAGE, ROOT_PAGE_AGAIN_MS, nullptr);
        }
    }
    // With a non-zero flag the server sends every list itself, so the requests are made only at 0.
    if (GetLink().GetServerListFlag() == 0) {
        SendExpandedKinds();
        if (m_Tree.GetSubStation() != nullptr) {
            GetLink().AddMission(
                new CMissionGetSubStationServer(&GetSocketLine(), g_GlobalSettings.m_SubStation));
            GetLink().AddMission(
                new CMissionGetSubStationOnline(&GetSocketLine(), g_GlobalSettings.m_SubStation));
        }
    }
    m_Tree.UpdateRootTotal();
    m_Tree.UpdateTypeTotals();
    ChooseAutoEnter();
    m_Tree.ExpandConfiguredTypes();
    // Runs after the auto-enter and the expansions, which may have scrolled the root out of view.
    if (CTreeInside* root = m_Tree.GetInside(0)) {
        m_Tree.EnsureVisible(root->m_hItem);
    }
    m_dwOnlineTick = GetTickCount();
    SetTimer(IDT_PLACE_REFRESH_KINDS, REFRESH_KINDS_MS, nullptr);
    SetTimer(IDT_PLACE_ONLINE, PLACE_ONLINE_PERIOD_MS, nullptr);
    // Comes after ChooseAutoEnter, so when its kind is in the tree the server from the command
    // line replaces whatever enter was pending.
    if (g_dwCmdGameID != 0 && g_nAutoEnterServer != 0) {
        EnterServerByID(static_cast<DWORD>(g_nAutoEnterKind), static_cast<DWORD>(g_nAutoEnterServer),
                        g_wAutoEnterTable, PLACE_ANY_CHAIR);
    }
    if (g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "YixOption", "YixAutoStart", 0) != 0) {
        SetTimer(IDT_PLACE_YIX, YIX_START_MS, nullptr);
    }
    // The main window shows, and the connecting window goes, once the log-on window has closed
    // (OnLogonWindowClosed, which the link calls next).
}

// Sent directly rather than queued. BuildServerRequest fills the record through the byte pointer,
// and on a result of 0 nothing is sent. Three entries make 2 + 18 = 20 bytes.
void CPlaceFormView::SendExpandedKinds() {
    CMD_LS_ExpandedKinds request{};
    if (m_Tree.BuildServerRequest(reinterpret_cast<BYTE*>(&request)) != 0) {
        // Only the entries in use go out: 2 + 6n bytes.
        GetSocketLine().SendCommand(&request, CLogonCodec::ExpandedKindsSize(request), LS_MAIN_SERVER_LIST,
                                    LS_SUB_EXPANDED_KINDS, 0);
    }
}

// A kind already pending goes first; the list opened last time is restored only when there is no
// such kind or it is missing from the tree, and only if the option asks for it.
void CPlaceFormView::ChooseAutoEnter() {
    if (m_wPendingKind != PLACE_NO_KIND) {
        if (CTreeKind* kind = m_Tree.FindKind(m_wPendingKind)) {
            m_Tree.ExpandKind(kind->m_KindItem.dwTypeID, kind->m_KindItem.dwKindID);
            m_Tree.SelectItem(kind->m_hItem);
            AutoEnterKind(kind, PLACE_ANY_TABLE, PLACE_ANY_CHAIR);
            return;
        }
        m_wPendingKind = PLACE_NO_KIND;
        g_LobbyOptions.m_nAutoGameKind = PLACE_NO_KIND;
        g_GlobalSettings.ShowSystemMessageID(kCaption, IDS_AUTO_KIND_MISSING, MB_ICONQUESTION);
    }
    if (g_LobbyOptions.m_bExpandedList == 1) {
        const int typeID = g_SettingsFiles.ReadIniInt(INI_KIND_USER, "OptionsCorvane", "LastListType", 0);
        const int kindID = g_SettingsFiles.ReadIniInt(INI_KIND_USER, "OptionsCorvane", "LastListKind", 0);
        // The root opens even when no kind was listed last time.
        m_Tree.ExpandKind(static_cast<DWORD>(typeID), static_cast<DWORD>(kindID));
        if (CTreeKind* kind = m_Tree.FindKind(static_cast<DWORD>(kindID))) {
            m_Tree.SelectItem(kind->m_hItem);
            m_Tree.EnsureVisible(kind->m_hItem);
        }
    }
}

// ---- Timers ----

void CPlaceFormView::OnTimer(UINT_PTR nIDEvent) {
    const UINT id = static_cast<UINT>(nIDEvent);
    // The log-on road sees each timer first, and one it handles goes no further.
    if (CLogonRoad::OnTimer(id)) {
        return;
    }
    switch (id) {
    case IDT_PLACE_ROOT_PAGE:
        m_bKeepPage = FALSE;
        if (CTreeInside* root = m_Tree.GetInside(0); root != nullptr && root->m_InsideItem.szText[0] != 0) {
            NavigateWeb(root->m_InsideItem.szText, 0, 0, FALSE);
        }
        break;
    case IDT_PLACE_REFRESH_KINDS:
        RefreshKinds();
        break;
    case IDT_PLACE_ONLINE:
    // Both timers refresh, but the first is one-shot: whichever fires, it is killed, and only the
    // periodic one keeps going.
    case IDT_PLACE_ONLINE_FIRST:
        RefreshOnline();
        KillTimer(IDT_PLACE_ONLINE_FIRST);
        break;
    case IDT_PLACE_UPDATER:
        // A window timer repeats until killed, so the one-time timers here are killed before their
        // work is done.
        KillTimer(IDT_PLACE_UPDATER);
        if (m_pControlBar != nullptr) {
            m_pControlBar->RunProgram("Novelt.exe", "");
        }
        break;
    case IDT_PLACE_UPDATE_QUESTION:
        KillTimer(IDT_PLACE_UPDATE_QUESTION);
        break;
    case IDT_PLACE_DOWNLOAD:
        KillTimer(IDT_PLACE_DOWNLOAD);
        CheckDownload();
        break;
    case IDT_PLACE_YIX:
        KillTimer(IDT_PLACE_YIX);
        if (m_pControlBar != nullptr) {
            m_pControlBar->StartYixThread();
        }
        break;
    default:
        CDialog::OnTimer(nIDEvent);
        break;
    }
}

// The tick moves only when requests are queued, so a timer call that was not yet due does not put
// off the next refresh.
void CPlaceFormView::RefreshOnline() {
    if (!OnlineRefreshDue(IsLoggedOn(), IsWindowVisible(), GetTickCount(), m_dwOnlineTick)) {
        return;
    }
    m_dwOnlineTick = GetTickCount();
    GetLink().AddMission(new CMissionGetOnline(&GetSocketLine(), 0xFFFFFFFF, 0xFFFF));
    GetLink().AddMission(new CMissionGetSubStationOnline(&GetSocketLine(), g_GlobalSettings.m_SubStation));
}

// Runs every 10 seconds after the log-on and queues one list request for each kind the tree
// reports as due.
void CPlaceFormView::RefreshKinds() {
    if (GetLink().GetServerListFlag() != 0) {
        return;
    }
    std::vector<CTreeKind*> kinds;
    m_Tree.CollectKindsToRefresh(kinds);
    for (CTreeKind* kind : kinds) {
        GetLink().AddMission(
            new CMissionGetServer(&GetSocketLine(), kind->m_KindItem.dwTypeID, kind->m_KindItem.dwKindID));
    }
    // Only 3 asks for the list here, while entering a kind also asks on 1.
    if (CTreeSubStation* sub = m_Tree.GetSubStation(); sub != nullptr && sub->NeedServerList(FALSE) == 3) {
        GetLink().AddMission(
            new CMissionGetSubStationServer(&GetSocketLine(), g_GlobalSettings.m_SubStation));
    }
}

// Redraws the kind's image and the fast-enter button once the kind's module has a version. Does
// nothing if the button has since moved to another kind; a module still without a version is not
// checked again until WatchDownload sets the timer anew.
void CPlaceFormView::CheckDownload() {
    if (m_pDownloadKind == nullptr || m_pDownloadKind != m_pButtonKind) {
        return;
    }
    DWORD version = 0;
    DWORD fileVersion = 0;
    if (g_GlobalSettings.GetGameModuleVersion(m_pDownloadKind->m_KindItem.szModuleName, version,
                                              fileVersion) &&
        version != 0) {
        m_Tree.RefreshKindImage(m_pDownloadKind);
        m_btFastEnter.LoadRgnImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BTN_FAST_ENTER.BMP"),
                                   RGB(255, 0, 255));
        m_btFastEnter.Invalidate(FALSE);
    }
}

// ---- The own user's records and the server's boxes ----

void CPlaceFormView::OnInfoChanged(const CMD_LS_InfoChanged& info) {
    tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    user.wFaceID = info.wFaceID;
    // The field may fill its array without a terminator, so strnlen bounds the read before the
    // copy. Later requests then carry the new password, since they read szLogonKey.
    platform::CopyGbk(user.szLogonKey,
                      std::string(info.szPassword, strnlen(info.szPassword, sizeof info.szPassword)).c_str());
    platform::CopyGbk(
        user.szSignature,
        std::string(info.szSignature, strnlen(info.szSignature, sizeof info.szSignature)).c_str());
}

void CPlaceFormView::OnUserValue(const CMD_LS_UserValue& value) {
    g_GlobalSettings.m_wComplaintPort = value.wPort;
    // The length is that of the received field, so m_cbComplaintAddress must be at least as large.
    std::memcpy(g_GlobalSettings.m_cbComplaintAddress, value.cbAddress, sizeof value.cbAddress);
}

void CPlaceFormView::OnExitAd(DWORD exitAd) {
    g_GlobalSettings.m_bExitPage = static_cast<int>(exitAd);
}

// ---- Game tokens ----

BOOL CPlaceFormView::QueueTokenMission(CTreeServer* server, CTreeKind* kind) {
    if (server == nullptr || kind == nullptr) {
        return FALSE;
    }
    m_pPendingServer = server;
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    if (user.szPortalAccount[0] != 0) {
        CMD_LS_GetTokenQuisp request{};
        request.dwUserID = user.dwUserID;
        platform::CopyGbk(request.szQuispAccount, user.szPortalAccount);
        GetLink().AddMission(new CMissionGetOpenPlatformUserTokenQuisp(&GetSocketLine(), request));
    } else {
        CMD_LS_GetToken request{};
        request.dwUserID = user.dwUserID;
        // Copies the full size of the request's password field, so szLogonKey must be no shorter
        // than that.
        std::memcpy(request.szPassword, user.szLogonKey, sizeof request.szPassword);
        GetLink().AddMission(new CMissionGetOpenPlatformUserToken(&GetSocketLine(), request));
    }
    return TRUE;
}

// Nothing starts if ResetLogon has dropped the pending server or its kind is gone from the tree.
void CPlaceFormView::OnToken(BYTE, const tagTokenReply& token) {
    CTreeServer* server = m_pPendingServer;
    CTreeKind* kind = server != nullptr ? m_Tree.FindKind(server->m_ServerItem.ServerItem.dwKindID) : nullptr;
    if (kind == nullptr || m_pControlBar == nullptr) {
        return;
    }
    m_pControlBar->RunGameProgram(server, kind, token.strToken.c_str());
}

// ---- Log-out ----

void CPlaceFormView::ResetLogon() {
    HideConnectWindow();
    GetLink().ResetLogon();
    ForgetLogonSecrets();
    ClearPending();
    // The kept node pointers are cleared before the tree is emptied, so a late token reply or
    // download timer finds null and returns.
    m_pPendingServer = nullptr;
    m_pDownloadKind = nullptr;
    m_pButtonKind = nullptr;
    m_btFastEnter.ShowWindow(SW_HIDE);
    m_btEnter.ShowWindow(SW_HIDE);
    m_Tree.Clear();
    m_Tree.BuildRoot();
    SetApplicationTitle();
    // OnLogonComplete sets both again at the next log-on.
    KillTimer(IDT_PLACE_REFRESH_KINDS);
    KillTimer(IDT_PLACE_ONLINE);
    // Brings the root page back 5 seconds after the log-out, if the rebuilt root has one.
    SetTimer(IDT_PLACE_ROOT_PAGE, ROOT_PAGE_AGAIN_MS, nullptr);
}

#include "lobby/logon/LogonLink.h"

#include "lobby/core/link/LinkProtocol.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonLinkOwner.h"
#include "lobby/logon/LogonWindow.h"
#include "lobby/logon/MissionLogon.h"
#include "platform/base/Format.h"
#include "platform/mfc/MessageBoxTypes.h"

namespace {

constexpr DWORD FAILOVER_NOTICE_MS = 1000;
constexpr DWORD NOTICE_MS = 2000;
constexpr DWORD UNSENT_NOTICE_MS = 5000;
constexpr std::size_t SERVER_TEXT_MAX = 255;
constexpr int ROUND_MOVES_MAX = 256;

const char* const TEXT_FAILOVER = "正尝试使用另一个登录服务器";
const char* const TEXT_CONNECT_BROKEN =
    "连接出现严重错误，可能是你的系统没有连接网络或者服务器地址格式填写错误！";
// A server that ends the link before the log-on is complete, in the words the game room uses for
// its own server: closed by the server, or closed by the lobby for data it could not take.
const char* const TEXT_SERVER_CLOSED = "[ %s ] 服务器中断连接！";
const char* const TEXT_SERVER_BROKEN = "由于数据处理发生错误，与 [ %s ] 服务器的连接中断了！";

} // namespace

CLogonLink::CLogonLink(ILogonLinkOwner& owner, ISocketLine& link, ProxySetter applyProxy)
    : m_Owner(owner), m_SocketLine(link), m_pfnApplyProxy(applyProxy), m_MissionManager(this),
      m_Dispatcher(*this), m_wLogonPort(LS_LOGON_PORT) {}

int CLogonLink::AddMission(CMissionBase* mission) {
    return m_MissionManager.AddMission(mission);
}

// ---- Connect ----

void CLogonLink::OnConnectLogon() {
    m_bConnectPosted = FALSE;
    ILogonWindow* window = m_Owner.GetLogonWindow();
    if (window == nullptr) {
        return;
    }
    std::string serverText = window->GetServerText();
    serverText.resize(std::min(serverText.size(), SERVER_TEXT_MAX));
    const std::string host = m_Owner.LookupServerHost(serverText);
    // A connect that the fail-over asked for goes on with the round; any other starts one.
    if (!m_bFailOver) {
        m_nRoundFirstEntry = window->GetServerEntry();
        m_nRoundMoves = 0;
    }
    m_bFailOver = FALSE;

    if (m_pfnApplyProxy != nullptr) {
        m_pfnApplyProxy(m_SocketLine, window->GetProxy());
    }
    if (!m_SocketLine.ConnectHost(host.c_str(), m_wLogonPort)) {
        const int error = WSAGetLastError();
        m_Owner.HideConnectWindow();
        ClearMissions();
        m_SocketLine.Close(FALSE, 0);
        if (error != 0) {
            m_Owner.ShowMessage(TEXT_CONNECT_BROKEN, MB_ICONERROR);
        }
        if (!m_bLoggedOn) {
            ReturnToLogonWindow();
        }
        return;
    }
    if (!m_bLoggedOn) {
        window->SetStatusText(platform::FormatString("正在连接服务器 [ %s ]", serverText.c_str()).c_str());
        m_Owner.OwnConnectWindow();
        // A new attempt (a fail-over's too) starts without the card answer of an earlier one, nor
        // its completion still waiting.
        m_Owner.ForgetPswCard();
        m_bCompletePending = FALSE;
        ++m_nAttempt;
        m_MissionManager.ClearMissions(-1);
        m_MissionManager.AddMission(new CMissionLogon(&m_SocketLine, window));
    }
    // A link that is connected at once heard no connect event.
    if (m_SocketLine.GetState() == LINK_STATE_CONNECTED) {
        OnSocketConnect(0, &m_SocketLine);
    }
}

BOOL CLogonLink::OnSocketConnect(int error, ISocketLine*) {
    if (error == 0) {
        if (!m_bLoggedOn) {
            m_Owner.StartViewTimer(IDT_LOGON_DEADLINE, LOGON_ANSWER_LIMIT_MS);
        }
        m_MissionManager.RunMission(MISSION_LINK_LOGON);
        return TRUE;
    }
    if (error == LINK_CONNECT_PROXY_FAILED) {
        // The link showed the proxy's own text; every server goes through the same proxy.
        m_Owner.HideConnectWindow();
        ClearMissions();
        if (!m_bLoggedOn) {
            ReturnToLogonWindow();
        }
        return TRUE;
    }
    if (!m_bLoggedOn && error != WSAEHOSTUNREACH && SelectNextServer()) {
        m_bFailOver = TRUE;
        ClearMissions();
        m_Owner.HideGlobalMessage();
        m_Owner.ShowGlobalMessage(TEXT_FAILOVER, FAILOVER_NOTICE_MS);
        m_Owner.PostViewCommand(IDM_CONNECT_LOGON);
        return TRUE;
    }
    m_Owner.HideConnectWindow();
    ClearMissions();
    if (!m_bLoggedOn) {
        m_Owner.ShowMessage(GetConnectErrorText(error).c_str(), MB_ICONERROR);
        ReturnToLogonWindow();
    }
    return TRUE;
}

BOOL CLogonLink::OnSocketClose(ISocketLine*, int reason) {
    if (m_bFailOver) {
        return TRUE; // the close of the link being replaced
    }
    m_Owner.StopViewTimer(IDT_LOGON_DEADLINE);
    m_Owner.HideConnectWindow();
    ClearMissions();
    if (m_Owner.IsPswCardShown()) {
        m_Owner.EndPswCard();
        ReturnToLogonWindow();
        return TRUE;
    }
    if (m_bLoggedOn || m_bCompletePending) {
        return TRUE; // the next mission opens the link again
    }
    ILogonWindow* window = m_Owner.GetLogonWindow();
    const std::string server = window != nullptr ? window->GetServerText() : std::string();
    FailLogon(platform::FormatString(reason == LINK_CLOSE_BY_PEER ? TEXT_SERVER_CLOSED : TEXT_SERVER_BROKEN,
                                     server.c_str()));
    return TRUE;
}

void CLogonLink::FailLogon(const std::string& text) {
    if (SelectNextServer()) {
        m_bFailOver = TRUE;
        m_Owner.HideGlobalMessage();
        m_Owner.ShowGlobalMessage(TEXT_FAILOVER, FAILOVER_NOTICE_MS);
        m_Owner.PostViewCommand(IDM_CONNECT_LOGON);
        return;
    }
    m_Owner.ShowFailHelp();
    ReturnToLogonWindow();
    // The box comes last: nothing of the link is touched once its modal loop has run, whatever went
    // meanwhile.
    if (!text.empty()) {
        m_Owner.ShowMessage(text.c_str(), MB_ICONERROR);
    }
}

void CLogonLink::ReturnToLogonWindow() {
    m_Owner.StopViewTimer(IDT_LOGON_DEADLINE);
    // The attempt is over: its status ("正在验证用户信息...") does not stay for the next one.
    if (ILogonWindow* window = m_Owner.GetLogonWindow()) {
        window->SetStatusText("");
    }
    m_Owner.PostViewCommand(IDM_SHOW_LOGON);
}

LRESULT CLogonLink::OnConnectCancel() {
    m_bFailOver = FALSE;
    m_SocketLine.Close(FALSE, 0);
    m_Owner.HideConnectWindow();
    ClearMissions();
    m_Owner.ShowFailHelp();
    ReturnToLogonWindow();
    return 0;
}

void CLogonLink::ResetLogon() {
    m_bLoggedOn = FALSE;
    m_bCompletePending = FALSE;
    ++m_nAttempt;
    m_SocketLine.Close(FALSE, 0);
    m_MissionManager.ClearMissions(-1);
    m_Owner.StopViewTimer(IDT_LOGON_IDLE_CLOSE);
    m_Owner.StopViewTimer(IDT_LOGON_DEADLINE);
}

void CLogonLink::OnLogonDeadline() {
    if (m_bLoggedOn || m_SocketLine.GetState() != LINK_STATE_CONNECTED) {
        m_Owner.StopViewTimer(IDT_LOGON_DEADLINE);
        return;
    }
    if (m_nHandling > 0 || m_Owner.IsPswCardShown()) {
        return; // a box or the card is up: the timer comes again when the user has answered
    }
    // Silent, or sending only what the lobby does not take: the link ends here, without notice.
    m_Owner.StopViewTimer(IDT_LOGON_DEADLINE);
    m_SocketLine.Close(FALSE, 0);
    m_Owner.HideConnectWindow();
    ClearMissions();
    m_Owner.ForgetPswCard();
    FailLogon(GetConnectErrorText(WSAETIMEDOUT));
}

BOOL CLogonLink::OnTimer(UINT id) {
    if (id == IDT_LOGON_DEADLINE) {
        OnLogonDeadline();
        return TRUE;
    }
    if (id != IDT_LOGON_IDLE_CLOSE) {
        return FALSE;
    }
    if (m_SocketLine.GetState() == LINK_STATE_CONNECTED &&
        m_SocketLine.GetSendIdleTime() >= LOGON_IDLE_CLOSE_MS &&
        m_SocketLine.GetRecvIdleTime() >= LOGON_IDLE_CLOSE_MS && !m_Owner.IsAnswerAwaited()) {
        m_SocketLine.Close(FALSE, 0);
    }
    return TRUE;
}

BOOL CLogonLink::SelectNextServer() {
    ILogonWindow* window = m_Owner.GetLogonWindow();
    if (window == nullptr || !window->SelectNextServer()) {
        return FALSE;
    }
    // The round is told by the list's entries, never by the text: a typed text is not in the round,
    // and the round began at the first entry it moved to.
    const int entry = window->GetServerEntry();
    if (++m_nRoundMoves > ROUND_MOVES_MAX) {
        return FALSE; // a list that never names its entries still ends
    }
    if (m_nRoundFirstEntry < 0) {
        m_nRoundFirstEntry = entry;
        return TRUE;
    }
    // Back at the entry the round began with: every server failed once; stop there.
    return entry != m_nRoundFirstEntry;
}

void CLogonLink::ClearMissions() {
    const std::vector<std::string> titles = m_MissionManager.ClearMissions(-1);
    if (!m_bLoggedOn || titles.empty()) {
        return;
    }
    std::string text = "与服务器的连接失败，以下请求未能发送：";
    for (std::size_t i = 0; i < titles.size(); ++i) {
        text += (i == 0 ? "" : "、") + titles[i];
    }
    m_Owner.ShowGlobalMessage(text.c_str(), UNSENT_NOTICE_MS);
}

// ---- The queue ----

void CLogonLink::OnMissionQueued(int) {
    const int state = m_SocketLine.GetState();
    if (state == LINK_STATE_CONNECTED) {
        m_MissionManager.RunMission(MISSION_LINK_LOGON);
    } else if (state == LINK_STATE_IDLE && !m_bConnectPosted) {
        // One connect for however many missions are queued before it runs.
        m_bConnectPosted = TRUE;
        m_Owner.PostViewCommand(IDM_CONNECT_LOGON);
    }
}

void CLogonLink::OnMissionDone(int linkType, int) {
    m_MissionManager.RunMission(linkType);
}

// ---- Packets ----

BOOL CLogonLink::OnSocketReadShort(DWORD, const void*, WORD, ISocketLine*) {
    return TRUE;
}

BOOL CLogonLink::OnSocketRead(DWORD command, const void* payload, WORD size, ISocketLine*) {
    ++m_nHandling;
    const BOOL handled = m_Dispatcher.OnSocketRead(command, payload, size);
    --m_nHandling;
    return handled;
}

void CLogonLink::OnLogonResult(const tagLogonResult& result) {
    m_Owner.OnLogonResult(result);
    DWORD value1 = 0;
    DWORD value2 = 0;
    m_Owner.GetReportValues(value1, value2);
    const auto report = CLogonCodec::EncodeReportModule(value1, value2);
    m_SocketLine.SendCommand(&report, sizeof(report), LS_MAIN_REPORT, LS_SUB_REPORT_MODULE, 0);
}

void CLogonLink::OnToken(BYTE subCmdID, const tagTokenReply& token) {
    m_Owner.OnToken(subCmdID, token);
}

void CLogonLink::OnPswCard(const tagPswCardChallenge& challenge) {
    std::string answer;
    if (m_Owner.RunPswCard(challenge.strText, answer)) {
        const auto reply = CLogonCodec::EncodePswCardAnswer(challenge.Received, answer.c_str());
        m_SocketLine.SendCommand(&reply, sizeof(reply), LS_MAIN_LOGON, LS_SUB_PSWCARD_ANSWER, 0);
        // The server's time for the rest of the log-on starts with the answer.
        if (!m_bLoggedOn && m_SocketLine.GetState() == LINK_STATE_CONNECTED) {
            m_Owner.StartViewTimer(IDT_LOGON_DEADLINE, LOGON_ANSWER_LIMIT_MS);
        }
        return;
    }
    m_Owner.HideConnectWindow();
    m_SocketLine.Close(FALSE, 0);
    ReturnToLogonWindow();
}

void CLogonLink::OnRegText(const std::string&) {} // accepted; no window of the lobby shows it

void CLogonLink::OnUserExtra(const CMD_LS_UserExtra& extra) {
    m_Owner.OnUserExtra(extra);
}

void CLogonLink::OnListType(const std::vector<CMD_LS_TypeItem>& types) {
    m_Owner.OnListType(types);
}

void CLogonLink::OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types) {
    m_Owner.OnListTypeEx(types);
}

void CLogonLink::OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds) {
    m_Owner.OnListKind(subCmdID, flag, kinds);
    if (subCmdID == LS_SUB_LIST_KIND && flag == 0 && !m_bLoggedOn && !m_bCompletePending) {
        // A big list may still wait in the tree's feed: the auto-enter kind and a command line's
        // server are looked for once every kind is in.
        m_bCompletePending = TRUE;
        m_Owner.WhenListMerged([this, attempt = m_nAttempt] {
            if (attempt != m_nAttempt || !m_bCompletePending) {
                return;
            }
            m_bCompletePending = FALSE;
            if (!m_bLoggedOn) {
                CompleteLogon();
            }
        });
    }
}

void CLogonLink::OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations) {
    m_Owner.OnListStation(subCmdID, stations);
}

void CLogonLink::OnListServer(BYTE flag, const std::vector<CMD_LS_ServerItem>& servers) {
    m_Owner.OnListServer(flag, servers);
}

void CLogonLink::OnListServerEx(BYTE flag, const std::vector<CMD_LS_ServerItemEx>& servers) {
    m_Owner.OnListServerEx(flag, servers);
}

void CLogonLink::OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers) {
    m_Owner.OnListSubStationServer(servers);
}

void CLogonLink::OnListWeb(const std::vector<CMD_LS_WebItem>& webs) {
    m_Owner.OnListWeb(webs);
}

void CLogonLink::OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts) {
    m_Owner.OnListOnline(subCmdID, counts);
}

void CLogonLink::OnListFlags(BYTE flags) {
    m_cbServerListFlag = flags;
}

void CLogonLink::OnLinkInfo(const CMD_LS_LinkInfo& info) {
    m_Owner.OnLinkInfo(info);
}

void CLogonLink::OnInfoChanged(const CMD_LS_InfoChanged& info) {
    m_Owner.OnInfoChanged(info);
}

void CLogonLink::OnUserValue(const CMD_LS_UserValue& value) {
    m_Owner.OnUserValue(value);
}

void CLogonLink::OnExitAd(DWORD exitAd) {
    m_Owner.OnExitAd(exitAd);
}

void CLogonLink::CompleteLogon() {
    m_bLoggedOn = TRUE;
    m_Owner.StopViewTimer(IDT_LOGON_DEADLINE);
    m_Owner.StartViewTimer(IDT_LOGON_IDLE_CLOSE, LOGON_IDLE_CLOSE_MS);
    m_Owner.OnLogonComplete();
    if (ILogonWindow* window = m_Owner.GetLogonWindow()) {
        window->OnLogonSuccess();
        // The next log-on (after a switch of user) starts without this road's last status.
        window->SetStatusText("");
    }
    m_Owner.OnLogonWindowClosed();
}

void CLogonLink::CloseOnServerRequest() {
    if (!m_bLoggedOn) {
        m_Owner.StopViewTimer(IDT_LOGON_DEADLINE);
    }
    m_Owner.HideConnectWindow();
    m_MissionManager.ClearMissions(-1);
    m_SocketLine.Close(FALSE, 0);
}

void CLogonLink::OnSysMessage(const tagSysMessage& message) {
    const bool refused = message.cbCloseLink != 0 && !m_bLoggedOn;
    if (message.cbCloseLink != 0) {
        CloseOnServerRequest();
    }
    if (!message.strText.empty()) {
        if (message.cbFlags & LS_MSG_FLAG_NOTICE) {
            m_Owner.ShowGlobalMessage(message.strText.c_str(), NOTICE_MS);
        }
        // A refusal reaches the user through the log-on window instead.
        if ((message.cbFlags & LS_MSG_FLAG_BOX) && !refused) {
            m_Owner.ShowMessage(message.strText.c_str(), MB_ICONINFORMATION);
        }
    }
    if (refused) {
        // The attempt is over: its card answer goes with it.
        m_Owner.ForgetPswCard();
        m_Owner.ShowFailHelp();
        if (ILogonWindow* window = m_Owner.GetLogonWindow()) {
            window->SetStatusText("");
            window->OnLogonFailed(message.strText.c_str());
        }
    }
}

void CLogonLink::OnActionBox(const tagActionBox& box) {
    const bool refused = box.cbCloseLink != 0 && !m_bLoggedOn;
    if (box.cbCloseLink != 0) {
        CloseOnServerRequest();
    }
    const int chosen = m_Owner.ShowMessage(box.strText.c_str(), box.dwStyle);
    for (const tagActionEntry& entry : box.Entries) {
        if (entry.dwAnswerID == static_cast<DWORD>(chosen)) {
            OpenServerAddress(entry.strAddress.c_str(), entry.cbAction);
            break;
        }
    }
    if (refused) {
        m_Owner.ForgetPswCard();
        m_Owner.ShowFailHelp();
        ReturnToLogonWindow();
    }
}

void CLogonLink::OpenServerAddress(LPCSTR address, BYTE action) {
    if (!IsWebAddress(address)) {
        return;
    }
    if (action == LS_ACTION_PLACE_WEB) {
        m_Owner.NavigatePlaceWeb(address);
    } else if (action == LS_ACTION_SHELL) {
        m_Owner.OpenWithShell(address);
    }
}

void CLogonLink::OnSysWeb(const tagWebOpenInfo& info) {
    if (!IsWebAddress(info.szUrl)) {
        return;
    }
    switch (info.cbMode) {
    case LS_WEB_MODE_PLACE:
        m_Owner.NavigatePlaceWeb(info.szUrl);
        break;
    case LS_WEB_MODE_BROWSER:
        m_Owner.OpenUrlInBrowser(info.szUrl, info.cbMaximize != 0);
        break;
    case LS_WEB_MODE_POPUP:
        m_Owner.ShowWebPopup(info.szUrl, info.wWidth, info.wHeight);
        break;
    default:
        break;
    }
}

void CLogonLink::OnSysQuestion(const tagSysQuestion& question) {
    const BOOL yes = m_Owner.ShowMessage(question.strText.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    const auto answer = CLogonCodec::EncodeSysAnswer(question.dwKey1, question.dwKey2, yes);
    m_SocketLine.SendCommand(&answer, sizeof(answer), LS_MAIN_SYSTEM, LS_SUB_SYS_ANSWER, 0);
}

void CLogonLink::OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) {
    m_Owner.ShowServerMessageBox(box, withCountdown);
}

void CLogonLink::OnUpdateNotice(const tagUpdateNotice& notice) {
    tagUpdateNotice checked = notice;
    if (!IsWebAddress(checked.strAddress.c_str())) {
        checked.strAddress.clear();
    }
    m_Owner.OnUpdateNotice(checked);
}

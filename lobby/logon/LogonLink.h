#pragma once
// The lobby view's link to the log-on servers and its mission queue: connect and log on, receive the
// game list, send the one-shot requests, close the link when it has been idle and reconnect for the
// next request without a new log-on, and move on to the next server when one fails. The view owns
// the link object and this; what it does with the replies and its windows it does behind
// ILogonLinkOwner.

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/logon/LogonDispatcher.h"
#include "lobby/logon/LogonReplySink.h"
#include "lobby/logon/MissionHandle.h"
#include "lobby/logon/MissionManager.h"
#include "platform/base/Types.h"

#include <string>

class ILogonLinkOwner;
struct tagLogonProxy;

// WM_COMMAND ids of the view's log-on road.
constexpr UINT IDM_SHOW_LOGON = 32771;
constexpr UINT IDM_CONNECT_LOGON = 32772;
// The view's timer that closes the idle link, and how long the link must have been idle.
constexpr UINT IDT_LOGON_IDLE_CLOSE = 13;
constexpr UINT LOGON_IDLE_CLOSE_MS = 10000;
// The view's timer that ends a log-on the server never finishes (silent, or busy with what the
// lobby does not take), and how long the server has from the connect to the complete game list.
// The link's own limit covers the connect before it.
constexpr UINT IDT_LOGON_DEADLINE = 19;
constexpr UINT LOGON_ANSWER_LIMIT_MS = 30000;

class CLogonLink : public IClientSocketService, public IMissionHandle, private ILogonReplySink {
public:
    // `applyProxy` gives the link the proxy settings before each connect (the link's SetProxy).
    using ProxySetter = void (*)(ISocketLine& link, const tagLogonProxy& proxy);
    CLogonLink(ILogonLinkOwner& owner, ISocketLine& link, ProxySetter applyProxy);
    CLogonLink(const CLogonLink&) = delete;
    CLogonLink& operator=(const CLogonLink&) = delete;

    // The TCP port of the log-on servers (8000); the tests and the demo use their own.
    void SetLogonPort(WORD port) { m_wLogonPort = port; }

    // Queues a one-shot request; connects when the link is idle, runs it when connected.
    int AddMission(CMissionBase* mission);
    // WM_COMMAND 32772.
    void OnConnectLogon();
    // WM_USER+10 from the connecting window's cancel.
    LRESULT OnConnectCancel();
    // The log-out part of the view's reset: not logged on, link closed, queue cleared, timer 13 off.
    void ResetLogon();
    // The view's timer handler calls this first; TRUE when the timer was the link's.
    BOOL OnTimer(UINT id);

    BOOL IsLoggedOn() const { return m_bLoggedOn; }
    BYTE GetServerListFlag() const { return m_cbServerListFlag; }
    ISocketLine& GetSocketLine() { return m_SocketLine; }
    CMissionManager& GetMissionManager() { return m_MissionManager; }

    // IClientSocketService
    BOOL OnSocketConnect(int error, ISocketLine* link) override;
    BOOL OnSocketReadShort(DWORD command, const void* payload, WORD size, ISocketLine* link) override;
    BOOL OnSocketRead(DWORD command, const void* payload, WORD size, ISocketLine* link) override;
    BOOL OnSocketClose(ISocketLine* link, int reason) override;

    // IMissionHandle
    void OnMissionQueued(int linkType) override;
    void OnMissionDone(int linkType, int result) override;

private:
    // ILogonReplySink: what the dispatcher decoded.
    void OnLogonResult(const tagLogonResult& result) override;
    void OnToken(BYTE subCmdID, const tagTokenReply& token) override;
    void OnPswCard(const tagPswCardChallenge& challenge) override;
    void OnRegText(const std::string& text) override;
    void OnUserExtra(const CMD_LS_UserExtra& extra) override;
    void OnListType(const std::vector<CMD_LS_TypeItem>& types) override;
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types) override;
    void OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds) override;
    void OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations) override;
    void OnListServer(BYTE flag, const std::vector<CMD_LS_ServerItem>& servers) override;
    void OnListServerEx(BYTE flag, const std::vector<CMD_LS_ServerItemEx>& servers) override;
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers) override;
    void OnListWeb(const std::vector<CMD_LS_WebItem>& webs) override;
    void OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts) override;
    void OnListFlags(BYTE flags) override;
    void OnLinkInfo(const CMD_LS_LinkInfo& info) override;
    void OnInfoChanged(const CMD_LS_InfoChanged& info) override;
    void OnUserValue(const CMD_LS_UserValue& value) override;
    void OnExitAd(DWORD exitAd) override;
    void OnSysMessage(const tagSysMessage& message) override;
    void OnActionBox(const tagActionBox& box) override;
    void OnSysWeb(const tagWebOpenInfo& info) override;
    void OnSysQuestion(const tagSysQuestion& question) override;
    void OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) override;
    void OnUpdateNotice(const tagUpdateNotice& notice) override;

    // Clears the queue; after the log-on the user hears which requests were not sent.
    void ClearMissions();
    // Fail-over: moves to the next server of the list unless every server of this round has
    // been tried; TRUE when it moved.
    BOOL SelectNextServer();
    void CompleteLogon();
    // The attempt failed before the log-on completed: the next server of the round, or the failure
    // help, the box with `text` (none when empty) and the log-on window again, its status cleared.
    void FailLogon(const std::string& text);
    void ReturnToLogonWindow();
    void OnLogonDeadline();
    // The close flag of a system message or action box: hide, clear, close without notice.
    void CloseOnServerRequest();
    void OpenServerAddress(LPCSTR address, BYTE action);

    ILogonLinkOwner& m_Owner;
    ISocketLine& m_SocketLine;
    ProxySetter m_pfnApplyProxy;
    CMissionManager m_MissionManager;
    CLogonDispatcher m_Dispatcher;
    WORD m_wLogonPort;
    BOOL m_bLoggedOn = FALSE;
    // The last kinds packet came and the log-on completes once the tree merged it; a close meanwhile
    // is a logged-on link's close. The attempt number drops a completion a reset made stale.
    BOOL m_bCompletePending = FALSE;
    unsigned m_nAttempt = 0;
    BOOL m_bFailOver = FALSE;
    BOOL m_bConnectPosted = FALSE;
    BYTE m_cbServerListFlag = 0;
    // Packets being handled: a box or the card they opened is on the stack, and the deadline waits.
    int m_nHandling = 0;
    // The fail-over round: the entry it began at (-1 while that was a typed text) and its moves.
    int m_nRoundFirstEntry = -1;
    int m_nRoundMoves = 0;
};

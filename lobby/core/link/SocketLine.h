#pragma once
// The lobby's TCP link to one server (a log-on server or a game server): connects directly or
// through a SOCKS4 or SOCKS5 proxy, frames and scrambles every packet, and hands each packet that
// arrives to its owner. Runs on the user-interface thread and never waits there: socket events
// arrive as WM_SOCKET_NOTIFY on a hidden window of the link, a host name is looked up on a thread of
// its own (CHostResolver), and a connect through a proxy runs its hand-shake on the socket's events.
// A connect has a deadline of its own: the look-up and the connect within 10 seconds, and a proxy's
// connect with its hand-shake within 10 seconds more, so a name server or a host that never answers
// ends the attempt all the same. Every connect that ConnectHost or ConnectAddress accepted ends in
// one IClientSocketService::OnSocketConnect, unless the link is closed first.

#include "lobby/core/link/HostResolver.h"
#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/link/LinkProtocol.h"
#include "lobby/core/link/LinkStream.h"
#include "lobby/core/link/SocksHandshake.h"
#include "platform/net/WinSock.h"
#include "platform/user/Messages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr UINT WM_SOCKET_NOTIFY = WM_USER + 12;
// The end of a name look-up (wParam: the connection it belongs to), on the same hidden window.
constexpr UINT WM_SOCKET_RESOLVED = WM_USER + 13;

// The connect error an owner hears when the host name did not resolve (or its look-up did not end
// within the connect's limit), and when a proxy failed (its own name included); the proxy's own
// text went to the message sink already.
constexpr int LINK_CONNECT_NOT_FOUND = WSAHOST_NOT_FOUND;
constexpr int LINK_CONNECT_PROXY_FAILED = 0x10001;

// The texts of a failed connect, as the owners show them.
std::string GetConnectErrorText(int error);

class CSocketLine : public ISocketLine {
public:
    // Proxy types.
    static constexpr int PROXY_NONE = 0;
    static constexpr int PROXY_SOCKS4 = 4;
    static constexpr int PROXY_SOCKS5 = 5;
    // Bytes the link queues when the socket takes no more; a link that would queue more closes.
    static constexpr std::size_t kSendQueueLimit = 1 << 20;
    // The limit of a look-up with the connect that follows it (the system's own would hold a name
    // server that never answers for a minute, and a silent host for two).
    static constexpr DWORD kConnectTimeLimitMs = 10000;
    // The limit of a connect through a proxy with its hand-shake, from the proxy's connect on.
    static constexpr DWORD kProxyTimeLimitMs = 10000;

    explicit CSocketLine(IClientSocketService* owner);
    ~CSocketLine();
    CSocketLine(const CSocketLine&) = delete;
    CSocketLine& operator=(const CSocketLine&) = delete;

    void SetProxy(int type, LPCSTR host, LPCSTR userName, LPCSTR password, WORD port);
    // The socket layer's start-up, once per process.
    static BOOL StartSockets();

    // Where a failed proxy connect shows its text (caption "网络错误：", the text, the error icon):
    // the lobby passes its top-most system message box. Without one the text is only kept.
    using MessageSink = std::function<void(LPCSTR caption, LPCSTR text)>;
    void SetMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }
    // The text of the last failed proxy connect ("" when it did not fail with a text).
    const std::string& GetFailureText() const { return m_failureText; }
    // The hidden notification window (null before the first connect) and the socket it hears of.
    HWND GetNotifyWindow() const { return m_hWnd; }
    SOCKET GetSocket() const { return m_socket; }
    // Bytes waiting for the socket to take them.
    std::size_t GetQueuedBytes() const { return m_sendQueue.size() - m_sendQueueBegin; }

    int GetState() override { return m_state; }
    DWORD GetSendIdleTime() override;
    DWORD GetRecvIdleTime() override;
    BOOL ConnectHost(LPCSTR host, WORD port) override;
    BOOL ConnectAddress(DWORD address, WORD port) override;
    BOOL SendCommand(const void* payload, WORD size, BYTE main, BYTE sub, BYTE flag) override;
    BOOL SendCommandOnly(BYTE main, BYTE sub, BYTE flag) override;
    BOOL SendShort(BYTE command, const void* payload, WORD size) override;
    BOOL Close(BOOL notify, int reason) override;

private:
    // What a connect that ConnectHost or ConnectAddress accepted is doing.
    enum Stage {
        STAGE_NONE,
        STAGE_RESOLVING,
        STAGE_CONNECTING,
        STAGE_PROXY_CONNECTING,
        STAGE_HANDSHAKE,
        STAGE_CONNECTED
    };

    static LRESULT CALLBACK NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateNotifyWindow();
    // Starts the connect (a new connection: Close without notice first) of a known target address.
    BOOL BeginConnect(DWORD address, WORD port);
    // Resolves what is still a name, then opens the socket; false when the connect cannot start.
    bool Advance();
    bool OpenSocket();
    void OnResolved(WPARAM connection);
    void OnSocketNotify(SOCKET socket, WORD event, WORD error);
    void OnConnected(int error);
    void OnProxyConnected(int error);
    void OnHandshakeRead();
    bool SendHandshake();
    void FinishHandshake();
    // A connect that was accepted failed: the link closes and the owner hears the error.
    void FailConnect(int error);
    // The same for a proxy: its text (if any) goes to the message sink first.
    void FailProxy(LPCSTR text);
    void OnDeadline();
    // Reads what arrived and hands the packets over: the bytes read (0 for none), or -1 when the link
    // closed meanwhile.
    int ReadAndDispatch();
    void OnPeerClosed();
    // Sends m_wire[0, size): what the socket does not take is queued in order.
    BOOL Transmit(std::size_t size);
    bool Flush();
    void FailSending();
    static WORD DrawSeed();

    IClientSocketService* m_owner;
    int m_state = LINK_STATE_IDLE;
    DWORD m_sendTick = 0;
    DWORD m_recvTick = 0;
    SOCKET m_socket = INVALID_SOCKET;
    HWND m_hWnd = nullptr;
    bool m_sendFailed = false;
    // Counts connections: an event, a look-up or a callback of an earlier one is told apart by it,
    // not by the socket's number, which the system hands out again at once.
    unsigned m_connection = 0;
    Stage m_stage = STAGE_NONE;
    std::string m_targetHost; // a name still to resolve, or ""
    DWORD m_targetAddress = INADDR_NONE;
    WORD m_targetPort = 0;
    DWORD m_proxyAddress = INADDR_NONE;
    CHostResolver m_resolver;
    // Expires with the link: a modal box shown from inside the link cannot outlive it unseen.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<CSocksHandshake> m_handshake;

    int m_proxyType = PROXY_NONE;
    WORD m_proxyPort = 0;
    char m_proxyUser[32] = {};
    char m_proxyPassword[32] = {};
    char m_proxyHost[128] = {};

    MessageSink m_messageSink;
    std::string m_failureText;

    std::vector<BYTE> m_sendQueue;
    std::size_t m_sendQueueBegin = 0;
    BYTE m_wire[LINK_WIRE_LIMIT];
    CLinkStream m_stream{CLinkCodec::ROLE_CLIENT};
};

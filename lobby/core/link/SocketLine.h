#pragma once
// The lobby's TCP link to one server (a log-on server or a game server): connects directly or
// through a SOCKS4 or SOCKS5 proxy, frames and scrambles every packet, and hands each packet that
// arrives to its owner. Runs on the user-interface thread: socket events arrive as WM_SOCKET_NOTIFY
// on a hidden window of the link; only a connect through a proxy blocks, for at most 10 seconds.

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/link/LinkProtocol.h"
#include "lobby/core/link/LinkStream.h"
#include "platform/net/WinSock.h"
#include "platform/user/Messages.h"

#include <functional>
#include <string>
#include <vector>

constexpr UINT WM_SOCKET_NOTIFY = WM_USER + 12;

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
    // The limit of a connect through a proxy with its hand-shake.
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
    static LRESULT CALLBACK NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateNotifyWindow();
    void OnSocketNotify(SOCKET socket, WORD event, WORD error);
    void OnConnected(int error);
    // Reads what arrived and hands the packets over: the bytes read (0 for none), or -1 when the link
    // closed meanwhile.
    int ReadAndDispatch();
    void OnPeerClosed();
    BOOL ConnectThroughProxy(DWORD address, WORD port);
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

#include "lobby/core/link/SocketLine.h"

#include "lobby/core/link/SocksHandshake.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Time.h"
#include "platform/user/NotifyWindow.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

constexpr char kNotifyClass[] = "ZbSocketLineNotify";
constexpr int kNotifyWindowId = 10;
// A private event of the notify window: a send failed; the link closes from the loop, not inside
// the owner's send call.
constexpr WORD kEventSendFailed = 0x8000;

constexpr UINT_PTR kDeadlineTimer = 1;
constexpr char kProxyBusy[] = "代理服务器连接繁忙，请联系网络管理员！";

// A dotted IPv4 text: its address (INADDR_NONE for 255.255.255.255 as for any other text).
DWORD DottedAddress(LPCSTR host) {
    in_addr address{};
    return ::inet_pton(AF_INET, host, &address) == 1 ? address.s_addr : INADDR_NONE;
}

DWORD IdleSince(DWORD tick) {
    const DWORD idle = GetTickCount() - tick;
    return idle < 0xFFFF ? idle : 0xFFFF;
}

} // namespace

std::string GetConnectErrorText(int error) {
    switch (error) {
    case WSAETIMEDOUT:
        return "连接服务器超时，可能是你的系统没有连接网络或者服务器不存在！";
    case WSAECONNREFUSED:
        return "服务器繁忙或者没有启动，请尝试选择另一服务器！";
    case WSAEHOSTUNREACH:
        return "网络连接失败，请检查是否已经成功拨号和连接 Internet ！";
    case LINK_CONNECT_PROXY_FAILED:
        // The link's own code: an owner that shows no proxy text of its own still says what failed.
        return kProxyBusy;
    case LINK_CONNECT_NOT_FOUND:
        // A name that could not be found: the system's words for a server address that leads
        // nowhere, not an unknown error with the resolver's number.
        return "连接出现严重错误，可能是你的系统没有连接网络或者服务器地址格式填写错误！";
    default:
        return platform::FormatString("连接出现未知错误：%ld，详细错误信息请参考操作帮助手册！",
                                      static_cast<long>(error));
    }
}

CSocketLine::CSocketLine(IClientSocketService* owner) : m_owner(owner) {}

CSocketLine::~CSocketLine() {
    Close(FALSE, 0);
    if (m_hWnd != nullptr) {
        DestroyWindow(m_hWnd);
    }
}

void CSocketLine::SetProxy(int type, LPCSTR host, LPCSTR userName, LPCSTR password, WORD port) {
    m_proxyType = type;
    m_proxyPort = port;
    m_proxyHost[0] = m_proxyUser[0] = m_proxyPassword[0] = '\0';
    if (type == PROXY_NONE) {
        return;
    }
    platform::CopyGbk(m_proxyHost, host ? host : "");
    platform::CopyGbk(m_proxyUser, userName ? userName : "");
    platform::CopyGbk(m_proxyPassword, password ? password : "");
}

BOOL CSocketLine::StartSockets() {
    static const BOOL started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0 ? TRUE : FALSE;
    }();
    return started;
}

DWORD CSocketLine::GetSendIdleTime() {
    return IdleSince(m_sendTick);
}

DWORD CSocketLine::GetRecvIdleTime() {
    return IdleSince(m_recvTick);
}

BOOL CSocketLine::ConnectHost(LPCSTR host, WORD port) {
    if (host == nullptr || host[0] == '\0' || port == 0) {
        return FALSE;
    }
    const DWORD dotted = DottedAddress(host);
    if (dotted != INADDR_NONE || std::strcmp(host, "255.255.255.255") == 0) {
        return ConnectAddress(dotted, port);
    }
    Close(FALSE, 0);
    m_targetHost = host;
    return BeginConnect(INADDR_NONE, port);
}

bool CSocketLine::CreateNotifyWindow() {
    if (m_hWnd == nullptr) {
        m_hWnd = platform::user::CreateNotifyWindow(kNotifyClass, NotifyProc, this, kNotifyWindowId);
    }
    return m_hWnd != nullptr;
}

LRESULT CALLBACK CSocketLine::NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* line = platform::user::NotifyWindowOwner<CSocketLine>(hwnd);
    if (message == WM_SOCKET_NOTIFY) {
        if (line != nullptr) {
            line->OnSocketNotify(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam),
                                 WSAGETSELECTERROR(lParam));
        }
        return 0;
    }
    if (message == WM_SOCKET_RESOLVED) {
        if (line != nullptr) {
            line->OnResolved(wParam);
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kDeadlineTimer) {
        if (line != nullptr) {
            line->OnDeadline();
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL CSocketLine::ConnectAddress(DWORD address, WORD port) {
    // 0.0.0.0 would reach this machine, not a server.
    if (address == INADDR_NONE || address == 0) {
        return FALSE;
    }
    Close(FALSE, 0);
    return BeginConnect(address, port);
}

BOOL CSocketLine::BeginConnect(DWORD address, WORD port) {
    m_sendTick = m_recvTick = GetTickCount();
    m_failureText.clear();
    m_targetAddress = address;
    m_targetPort = port;
    m_proxyAddress = m_proxyType != PROXY_NONE ? DottedAddress(m_proxyHost) : INADDR_NONE;
    if (!CreateNotifyWindow()) {
        Close(FALSE, 0);
        return FALSE;
    }
    m_state = LINK_STATE_CONNECTING;
    // The look-up and the connect end within the link's own limit (a proxy's connect restarts it).
    SetTimer(m_hWnd, kDeadlineTimer, kConnectTimeLimitMs, nullptr);
    if (Advance()) {
        return TRUE;
    }
    // Refused at once: no connect event follows.
    const std::string text = m_failureText;
    Close(FALSE, 0);
    if (!text.empty()) {
        m_failureText = text;
        if (m_messageSink) {
            m_messageSink("网络错误：", text.c_str());
        }
    }
    return FALSE;
}

bool CSocketLine::Advance() {
    if (m_targetAddress == INADDR_NONE) {
        m_stage = STAGE_RESOLVING;
        return m_resolver.Start(m_targetHost, m_hWnd, WM_SOCKET_RESOLVED, m_connection);
    }
    if (m_proxyType != PROXY_NONE && m_proxyAddress == INADDR_NONE) {
        if (m_proxyHost[0] == '\0') {
            m_failureText = kProxyBusy;
            return false;
        }
        m_stage = STAGE_RESOLVING;
        return m_resolver.Start(m_proxyHost, m_hWnd, WM_SOCKET_RESOLVED, m_connection);
    }
    return OpenSocket();
}

bool CSocketLine::OpenSocket() {
    // Close-on-exec: a program started meanwhile (a frame, the web host) must not keep the link open.
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_socket == INVALID_SOCKET) {
        return false;
    }
    const BOOL noDelay = TRUE;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));
    if (WSAAsyncSelect(m_socket, m_hWnd, WM_SOCKET_NOTIFY, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) ==
        SOCKET_ERROR) {
        return false;
    }
    const bool viaProxy = m_proxyType != PROXY_NONE;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = viaProxy ? m_proxyAddress : m_targetAddress;
    to.sin_port = htons(viaProxy ? m_proxyPort : m_targetPort);
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        if (viaProxy) {
            m_failureText = kProxyBusy;
        }
        return false;
    }
    if (viaProxy) {
        // The proxy's connect and its hand-shake together end within the limit.
        SetTimer(m_hWnd, kDeadlineTimer, kProxyTimeLimitMs, nullptr);
        m_stage = STAGE_PROXY_CONNECTING;
    } else {
        m_stage = STAGE_CONNECTING;
    }
    return true;
}

void CSocketLine::OnResolved(WPARAM connection) {
    DWORD address = INADDR_NONE;
    if (connection != m_connection || m_stage != STAGE_RESOLVING || !m_resolver.Take(connection, address)) {
        return; // the look-up of a connect given up since
    }
    if (m_targetAddress == INADDR_NONE) {
        if (address == INADDR_NONE) {
            FailConnect(LINK_CONNECT_NOT_FOUND); // a name that does not resolve reaches no server
            return;
        }
        m_targetAddress = address;
    } else {
        if (address == INADDR_NONE) {
            FailProxy(kProxyBusy);
            return;
        }
        m_proxyAddress = address;
    }
    if (!Advance()) {
        if (!m_failureText.empty()) {
            FailProxy(m_failureText.c_str());
        } else {
            FailConnect(WSAGetLastError() != 0 ? WSAGetLastError() : WSAENOBUFS);
        }
    }
}

void CSocketLine::OnProxyConnected(int error) {
    if (error != 0) {
        FailProxy(kProxyBusy);
        return;
    }
    m_stage = STAGE_HANDSHAKE;
    m_handshake = std::make_unique<CSocksHandshake>(
        m_proxyType == PROXY_SOCKS5 ? CSocksHandshake::SOCKS5 : CSocksHandshake::SOCKS4, m_targetAddress,
        m_targetPort, m_proxyUser, m_proxyPassword);
    m_handshake->Start();
    if (!SendHandshake()) {
        FailProxy(m_handshake->SendFailureText());
    }
}

bool CSocketLine::SendHandshake() {
    // A few hundred bytes at most, on a socket that has sent nothing: the system takes them whole.
    const std::vector<BYTE>& bytes = m_handshake->Pending();
    std::size_t at = 0;
    while (at < bytes.size()) {
        const int n = send(m_socket, reinterpret_cast<const char*>(bytes.data() + at),
                           static_cast<int>(bytes.size() - at), 0);
        if (n <= 0) {
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

void CSocketLine::OnHandshakeRead() {
    // Only the bytes the hand-shake waits for: what follows belongs to the link's stream.
    BYTE reply[300];
    const std::size_t wanted = std::min(m_handshake->Wanted(), sizeof(reply));
    const int n = recv(m_socket, reinterpret_cast<char*>(reply), static_cast<int>(wanted), 0);
    if (n == 0) {
        FailProxy(m_handshake->FailureText());
        return;
    }
    if (n < 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            FailProxy(m_handshake->FailureText());
        }
        return;
    }
    switch (m_handshake->Receive(reply, static_cast<std::size_t>(n))) {
    case CSocksHandshake::FAILED:
        FailProxy(m_handshake->FailureText());
        return;
    case CSocksHandshake::DONE:
        FinishHandshake();
        return;
    case CSocksHandshake::WAITING:
        if (!m_handshake->Pending().empty() && !SendHandshake()) {
            FailProxy(m_handshake->SendFailureText());
        }
        return;
    }
}

void CSocketLine::FinishHandshake() {
    KillTimer(m_hWnd, kDeadlineTimer);
    m_handshake.reset();
    m_stage = STAGE_CONNECTED;
    m_state = LINK_STATE_CONNECTED;
    if (m_owner != nullptr) {
        m_owner->OnSocketConnect(0, this);
    }
}

void CSocketLine::OnDeadline() {
    KillTimer(m_hWnd, kDeadlineTimer);
    if (m_stage == STAGE_RESOLVING) {
        // The name server never answered: the name was not found, the proxy's as any other.
        if (m_targetAddress == INADDR_NONE) {
            FailConnect(LINK_CONNECT_NOT_FOUND);
        } else {
            FailProxy(kProxyBusy);
        }
    } else if (m_stage == STAGE_CONNECTING) {
        FailConnect(WSAETIMEDOUT);
    } else if (m_stage == STAGE_PROXY_CONNECTING) {
        FailProxy(kProxyBusy);
    } else if (m_stage == STAGE_HANDSHAKE) {
        FailProxy(m_handshake->FailureText());
    }
}

void CSocketLine::FailProxy(LPCSTR text) {
    const std::string kept = text != nullptr ? text : "";
    Close(FALSE, 0);
    const unsigned connection = m_connection;
    if (!kept.empty()) {
        m_failureText = kept;
        if (m_messageSink) {
            // The sink may show a modal box: the link may be gone, or connecting anew, after it.
            const std::weak_ptr<bool> alive = m_alive;
            m_messageSink("网络错误：", kept.c_str());
            if (alive.expired() || connection != m_connection) {
                return;
            }
        }
    }
    if (m_owner != nullptr) {
        m_owner->OnSocketConnect(LINK_CONNECT_PROXY_FAILED, this);
    }
}

void CSocketLine::FailConnect(int error) {
    Close(FALSE, 0);
    if (m_owner != nullptr) {
        m_owner->OnSocketConnect(error, this);
    }
}

WORD CSocketLine::DrawSeed() {
    static std::random_device device;
    return static_cast<WORD>(device() ^ (GetTickCount() * (GetTickCount() | 1)));
}

BOOL CSocketLine::SendCommand(const void* payload, WORD size, BYTE main, BYTE sub, BYTE flag) {
    if (m_state != LINK_STATE_CONNECTED || m_sendFailed || main < LINK_COMMAND_MIN ||
        (size > 0 && payload == nullptr)) {
        return FALSE;
    }
    CLinkCodec& codec = m_stream.Codec();
    const std::size_t n =
        codec.EncodeCommand(main, sub, flag, payload, size, m_wire, codec.IsFirstSend() ? DrawSeed() : 0);
    return n > 0 ? Transmit(n) : FALSE;
}

BOOL CSocketLine::SendCommandOnly(BYTE main, BYTE sub, BYTE flag) {
    return SendCommand(nullptr, 0, main, sub, flag);
}

BOOL CSocketLine::SendShort(BYTE command, const void* payload, WORD size) {
    if (m_state != LINK_STATE_CONNECTED || m_sendFailed || command >= LINK_COMMAND_MIN ||
        (size > 0 && payload == nullptr)) {
        return FALSE;
    }
    CLinkCodec& codec = m_stream.Codec();
    const std::size_t n =
        codec.EncodeShort(command, payload, size, m_wire, codec.IsFirstSend() ? DrawSeed() : 0);
    return n > 0 ? Transmit(n) : FALSE;
}

BOOL CSocketLine::Transmit(std::size_t size) {
    m_sendTick = GetTickCount();
    std::size_t at = 0;
    if (m_sendQueueBegin == m_sendQueue.size()) {
        while (at < size) {
            const int n =
                send(m_socket, reinterpret_cast<const char*>(m_wire + at), static_cast<int>(size - at), 0);
            if (n > 0) {
                at += static_cast<std::size_t>(n);
            } else if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
                break;
            } else {
                FailSending();
                return FALSE;
            }
        }
    }
    if (at == size) {
        return TRUE;
    }
    // Bytes the socket did not take wait, in order, for FD_WRITE: the stream and the key chain never
    // fall out of step with what the peer reads.
    if (m_sendQueue.size() - m_sendQueueBegin + (size - at) > kSendQueueLimit) {
        FailSending();
        return FALSE;
    }
    m_sendQueue.insert(m_sendQueue.end(), m_wire + at, m_wire + size);
    return TRUE;
}

bool CSocketLine::Flush() {
    while (m_sendQueueBegin < m_sendQueue.size()) {
        const int n = send(m_socket, reinterpret_cast<const char*>(m_sendQueue.data() + m_sendQueueBegin),
                           static_cast<int>(m_sendQueue.size() - m_sendQueueBegin), 0);
        if (n > 0) {
            m_sendQueueBegin += static_cast<std::size_t>(n);
        } else if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            return true;
        } else {
            return false;
        }
    }
    m_sendQueue.clear();
    m_sendQueueBegin = 0;
    return true;
}

void CSocketLine::FailSending() {
    // Nothing more is sent on this connection; the owner hears the close from the loop.
    m_sendFailed = true;
    PostMessage(m_hWnd, WM_SOCKET_NOTIFY, static_cast<WPARAM>(m_socket),
                WSAMAKESELECTREPLY(kEventSendFailed, 0));
}

void CSocketLine::OnSocketNotify(SOCKET socket, WORD event, WORD error) {
    if (socket != m_socket || m_socket == INVALID_SOCKET) {
        return; // an event of a socket closed since
    }
    switch (event) {
    case FD_CONNECT:
        if (m_stage == STAGE_CONNECTING) {
            OnConnected(error);
        } else if (m_stage == STAGE_PROXY_CONNECTING) {
            OnProxyConnected(error);
        }
        break;
    case FD_READ:
        if (m_stage == STAGE_HANDSHAKE) {
            OnHandshakeRead();
        } else if (m_stage == STAGE_CONNECTED) {
            ReadAndDispatch();
        }
        break;
    case FD_WRITE:
        if (m_stage == STAGE_CONNECTED && !Flush()) {
            Close(TRUE, LINK_CLOSE_SEND_FAILED);
        }
        break;
    case FD_CLOSE:
        if (m_stage == STAGE_HANDSHAKE || m_stage == STAGE_PROXY_CONNECTING) {
            FailProxy(m_handshake != nullptr ? m_handshake->FailureText() : kProxyBusy);
        } else if (m_stage == STAGE_CONNECTED) {
            OnPeerClosed();
        }
        break;
    case kEventSendFailed:
        Close(TRUE, LINK_CLOSE_SEND_FAILED);
        break;
    default:
        break;
    }
}

void CSocketLine::OnConnected(int error) {
    KillTimer(m_hWnd, kDeadlineTimer);
    if (error == 0) {
        m_stage = STAGE_CONNECTED;
        m_state = LINK_STATE_CONNECTED;
    } else {
        Close(FALSE, 0);
    }
    if (m_owner != nullptr) {
        m_owner->OnSocketConnect(error, this);
    }
}

int CSocketLine::ReadAndDispatch() {
    const unsigned connection = m_connection;
    const int n = recv(m_socket, reinterpret_cast<char*>(m_stream.FreeSpace()),
                       static_cast<int>(m_stream.FreeSize()), 0);
    if (n <= 0) {
        return 0; // nothing now ("SOCKET Recv Error !"); the close event follows a real end
    }
    m_stream.Commit(static_cast<std::size_t>(n));
    m_recvTick = GetTickCount();
    const int broken = m_stream.Dispatch(m_owner, this);
    if (m_connection != connection) {
        return -1; // the owner closed the link in a callback (and may have connected anew)
    }
    if (broken != 0) {
        Close(TRUE, broken);
        return -1;
    }
    return n;
}

void CSocketLine::OnPeerClosed() {
    // What the peer sent before it closed is handed over first; the peer has ended, so this ends.
    for (;;) {
        const int n = ReadAndDispatch();
        if (n < 0) {
            return;
        }
        if (n == 0) {
            break;
        }
    }
    Close(TRUE, LINK_CLOSE_BY_PEER);
}

BOOL CSocketLine::Close(BOOL notify, int reason) {
    m_state = LINK_STATE_IDLE;
    m_stage = STAGE_NONE;
    ++m_connection;
    m_resolver.Cancel();
    m_handshake.reset();
    m_targetHost.clear();
    const bool wasOpen = m_socket != INVALID_SOCKET;
    if (m_hWnd != nullptr) {
        KillTimer(m_hWnd, kDeadlineTimer);
    }
    if (wasOpen) {
        WSAAsyncSelect(m_socket, m_hWnd, 0, 0);
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
        // Events of this socket still queued would pass for the next one, which may get its number.
        // A quit is taken by any filter: a close while the program ends (its main window gone, the
        // quit posted) hands it back, or the thread's loop would wait for ever.
        MSG stale;
        while (PeekMessage(&stale, m_hWnd, WM_SOCKET_NOTIFY, WM_SOCKET_NOTIFY, PM_REMOVE)) {
            if (stale.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(stale.wParam));
                break;
            }
        }
    }
    // Reset before the owner hears of it: it may connect again from inside OnSocketClose.
    m_stream.Reset();
    m_sendQueue.clear();
    m_sendQueueBegin = 0;
    m_sendFailed = false;
    if (notify && wasOpen && m_owner != nullptr) {
        m_owner->OnSocketClose(this, reason);
    }
    return TRUE;
}

#include "lobby/core/link/SocketLine.h"

#include "lobby/core/link/SocksHandshake.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Time.h"
#include "platform/user/NotifyWindow.h"
#include "platform/user/User.h"

#include <cstring>
#include <random>

namespace {

constexpr char kNotifyClass[] = "ZbSocketLineNotify";
constexpr int kNotifyWindowId = 10;
// A private event of the notify window: a send failed; the link closes from the loop, not inside
// the owner's send call.
constexpr WORD kEventSendFailed = 0x8000;

DWORD ResolveHost(LPCSTR host) {
    const DWORD address = inet_addr(host);
    if (address != INADDR_NONE) {
        return address;
    }
    const hostent* entry = gethostbyname(host);
    if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_addr_list[0] == nullptr) {
        return 0;
    }
    DWORD resolved = 0;
    std::memcpy(&resolved, entry->h_addr_list[0], sizeof(resolved));
    return resolved;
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
    return ConnectAddress(ResolveHost(host), port);
}

bool CSocketLine::CreateNotifyWindow() {
    if (m_hWnd == nullptr) {
        m_hWnd = platform::user::CreateNotifyWindow(kNotifyClass, NotifyProc, this, kNotifyWindowId);
    }
    return m_hWnd != nullptr;
}

LRESULT CALLBACK CSocketLine::NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SOCKET_NOTIFY) {
        auto* line = platform::user::NotifyWindowOwner<CSocketLine>(hwnd);
        if (line != nullptr) {
            line->OnSocketNotify(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam),
                                 WSAGETSELECTERROR(lParam));
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL CSocketLine::ConnectAddress(DWORD address, WORD port) {
    if (address == INADDR_NONE) {
        return FALSE;
    }
    Close(FALSE, 0);
    m_sendTick = m_recvTick = GetTickCount();
    m_failureText.clear();

    m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_socket == INVALID_SOCKET) {
        return FALSE;
    }
    if (!CreateNotifyWindow()) {
        Close(FALSE, 0);
        return FALSE;
    }
    const BOOL noDelay = TRUE;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));

    if (m_proxyType != PROXY_NONE) {
        return ConnectThroughProxy(address, port);
    }
    if (WSAAsyncSelect(m_socket, m_hWnd, WM_SOCKET_NOTIFY, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) ==
        SOCKET_ERROR) {
        Close(FALSE, 0);
        return FALSE;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(port);
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        Close(FALSE, 0);
        return FALSE;
    }
    m_state = LINK_STATE_CONNECTING;
    return TRUE;
}

BOOL CSocketLine::ConnectThroughProxy(DWORD address, WORD port) {
    const DWORD deadline = GetTickCount() + kProxyTimeLimitMs;
    const auto fail = [this](LPCSTR text) {
        Close(FALSE, 0);
        if (text != nullptr && text[0] != '\0') {
            m_failureText = text;
            if (m_messageSink) {
                m_messageSink("网络错误：", text);
            }
        }
        return FALSE;
    };

    // The connect to the proxy blocks, as the hand-shake after it, which a deadline bounds.
    sockaddr_in proxy{};
    proxy.sin_family = AF_INET;
    proxy.sin_addr.s_addr = ResolveHost(m_proxyHost);
    proxy.sin_port = htons(m_proxyPort);
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&proxy), sizeof(proxy)) == SOCKET_ERROR) {
        return fail("代理服务器连接繁忙，请联系网络管理员！");
    }
    u_long blocking = 0;
    if (ioctlsocket(m_socket, FIONBIO, &blocking) == SOCKET_ERROR) {
        return fail("");
    }

    CSocksHandshake handshake(m_socket, deadline);
    const LPCSTR failure = m_proxyType == PROXY_SOCKS5
                               ? handshake.RunSocks5(address, port, m_proxyUser, m_proxyPassword)
                               : handshake.RunSocks4(address, port);
    if (failure != nullptr) {
        return fail(failure);
    }
    if (WSAAsyncSelect(m_socket, m_hWnd, WM_SOCKET_NOTIFY, FD_READ | FD_WRITE | FD_CLOSE) == SOCKET_ERROR) {
        return fail("");
    }
    m_state = LINK_STATE_CONNECTED;
    return TRUE;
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
        OnConnected(error);
        break;
    case FD_READ:
        ReadAndDispatch();
        break;
    case FD_WRITE:
        if (!Flush()) {
            Close(TRUE, LINK_CLOSE_SEND_FAILED);
        }
        break;
    case FD_CLOSE:
        OnPeerClosed();
        break;
    case kEventSendFailed:
        Close(TRUE, LINK_CLOSE_SEND_FAILED);
        break;
    default:
        break;
    }
}

void CSocketLine::OnConnected(int error) {
    if (error == 0) {
        m_state = LINK_STATE_CONNECTED;
    } else {
        Close(FALSE, 0);
    }
    if (m_owner != nullptr) {
        m_owner->OnSocketConnect(error, this);
    }
}

int CSocketLine::ReadAndDispatch() {
    const SOCKET socket = m_socket;
    const int n =
        recv(socket, reinterpret_cast<char*>(m_stream.FreeSpace()), static_cast<int>(m_stream.FreeSize()), 0);
    if (n <= 0) {
        return 0; // nothing now ("SOCKET Recv Error !"); the close event follows a real end
    }
    m_stream.Commit(static_cast<std::size_t>(n));
    m_recvTick = GetTickCount();
    const int broken = m_stream.Dispatch(m_owner, this);
    if (m_socket != socket) {
        return -1; // the owner closed the link in a callback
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
    const bool wasOpen = m_socket != INVALID_SOCKET;
    if (wasOpen) {
        WSAAsyncSelect(m_socket, m_hWnd, 0, 0);
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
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

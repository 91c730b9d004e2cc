#include "components/Sipvox/SipAgentComponent.h"

#include "lobby/core/crypto/Md5Ctx.h"
#include "lobby/core/crypto/SecretWipe.h"
#include "platform/base/Hex.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 5000;

std::string Digest(const std::string& account, const std::string& nonce, const std::string& password) {
    std::string text = account + ":" + nonce + ":" + password;
    MD5_CTX md5;
    md5.MD5Update(reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size()));
    BYTE digest[16];
    md5.MD5Final(digest);
    WipeSecret(text);
    return platform::HexEncode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

// A TCP connection to host:port within the time limit; -1 when there is none.
int Connect(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return -1;
    }
    int fd = -1;
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            continue;
        }
        if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            if (errno != EINPROGRESS || poll(&p, 1, kConnectTimeoutMs) != 1 ||
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
                close(fd);
                fd = -1;
            }
        }
    }
    freeaddrinfo(found);
    return fd;
}

bool ParseProxy(const std::string& proxy, std::string& host, int& port) {
    const auto colon = proxy.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    host = proxy.substr(0, colon);
    const std::string digits = proxy.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    port = std::stoi(digits);
    return port > 0 && port < 65536;
}

} // namespace

CSipAgentComponent::CSipAgentComponent(ISipAgentSink* sink) : m_pSink(sink) {}

SipMessage CSipAgentComponent::Own(const char* method, const std::string& target) const {
    SipMessage request = SipMessage::Request(method, target);
    request.headers["From"] = m_strAccount;
    return request;
}

CSipAgentComponent::~CSipAgentComponent() {
    Stop();
}

void CSipAgentComponent::Release() {
    delete this;
}

SHORT CSipAgentComponent::SetCodecs(LPCSTR codecs) {
    m_strCodecs = codecs != nullptr ? codecs : "";
    return 0;
}

SHORT CSipAgentComponent::SetLevel18(SHORT level) {
    m_nLevel18 = level;
    return 0;
}

SHORT CSipAgentComponent::SetLevel17(SHORT level) {
    m_nLevel17 = level;
    return 0;
}

SHORT CSipAgentComponent::Logon(LPCSTR account, LPCSTR password, LPCSTR proxy, LPCSTR) {
    std::string host;
    int port = 0;
    if (account == nullptr || account[0] == 0 || password == nullptr || proxy == nullptr ||
        !ParseProxy(proxy, host, port)) {
        return 1;
    }
    Stop();
    if (pipe2(m_Wake, O_CLOEXEC) != 0) {
        return 1;
    }
    m_bStopping = false;
    m_strAccount = account;
    m_strPassword = password;
    m_Reader = std::thread([this, host, port] { Run(host, port); });
    return 0;
}

void CSipAgentComponent::Run(std::string host, int port) {
    const int fd = Connect(host, port);
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_nSocket = fd;
    }
    SipMessage registerMe = Own("REGISTER", m_strAccount);
    if (fd < 0 || !Send(registerMe)) {
        State(SIP_STATE_UNREGISTERED, "connect failed");
        return;
    }
    std::string buffer;
    char chunk[1024];
    while (!m_bStopping) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        if (waits[1].revents != 0) {
            break;
        }
        if (waits[0].revents == 0) {
            continue;
        }
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) {
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            bool registered = false;
            {
                std::lock_guard<std::mutex> hold(m_Lock);
                registered = m_bRegistered;
                m_bRegistered = false;
            }
            EndCall();
            if (registered) {
                State(SIP_STATE_UNREGISTERED, "connection lost");
            }
            break;
        }
        buffer.append(chunk, static_cast<std::size_t>(got));
        while (auto message = SipMessage::Take(buffer)) {
            Handle(*message);
        }
    }
}

void CSipAgentComponent::Handle(const SipMessage& message) {
    if (message.method.empty()) {
        HandleResponse(message);
    } else if (message.method == "INVITE") {
        std::unique_lock<std::mutex> hold(m_Lock);
        if (m_Call != Call::None) {
            SipMessage busy;
            busy.code = 486;
            busy.reason = "Busy Here";
            busy.headers["CSeq"] = "INVITE";
            busy.headers["To"] = message.Header("From");
            hold.unlock();
            Send(busy);
            return;
        }
        m_Call = Call::Incoming;
        m_strRemote = message.Header("From");
        hold.unlock();
        State(SIP_STATE_INCOMING, "incoming call");
    } else if (message.method == "BYE") {
        EndCall();
    }
}

void CSipAgentComponent::HandleResponse(const SipMessage& message) {
    const std::string of = message.Header("CSeq");
    if (of == "REGISTER") {
        if (message.code == 401) {
            SipMessage answer = Own("REGISTER", m_strAccount);
            answer.headers["Response"] = Digest(m_strAccount, message.Header("Nonce"), m_strPassword);
            Send(answer);
            return;
        }
        WipeSecret(m_strPassword);
        const bool ok = message.code == 200;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_bRegistered = ok;
        }
        State(ok ? SIP_STATE_REGISTERED : SIP_STATE_UNREGISTERED, ok ? "registered" : "not registered");
    } else if (of == "INVITE") {
        if (message.code == 180) {
            {
                std::lock_guard<std::mutex> hold(m_Lock);
                m_Call = Call::Ringing;
            }
            State(SIP_STATE_RINGING, "ringing");
        } else if (message.code == 200) {
            Talking();
        } else {
            EndCall();
        }
    } else if (of == "ANSWER" && message.code == 200) {
        Talking();
    }
}

void CSipAgentComponent::Talking() {
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Call == Call::None || m_Call == Call::Talking) {
            return;
        }
        m_Call = Call::Talking;
    }
    State(SIP_STATE_TALKING, "talking");
    const char* const texts[5] = {"", "", "", "", ""};
    const LONG numbers[6] = {SIP_STATE_TALKING, 0, 0, 0, 0, 0};
    if (!m_bStopping) {
        m_pSink->OnAgentNotify(SIP_NOTIFY_CALL_STATE, texts, numbers);
    }
}

void CSipAgentComponent::EndCall() {
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Call == Call::None) {
            return;
        }
        m_Call = Call::None;
        m_strRemote.clear();
    }
    State(SIP_STATE_DISCONNECTED, "disconnected");
}

void CSipAgentComponent::State(LONG code, const char* text) {
    if (!m_bStopping) {
        m_pSink->OnAgentState(code, text);
    }
}

bool CSipAgentComponent::Send(const SipMessage& message) {
    const std::string text = message.Format();
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_nSocket < 0) {
        return false;
    }
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(m_nSocket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EAGAIN) {
            pollfd p{m_nSocket, POLLOUT, 0};
            poll(&p, 1, 1000);
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

SHORT CSipAgentComponent::PlaceCall(LPCSTR target, LPCSTR) {
    if (target == nullptr || target[0] == 0) {
        return 1;
    }
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!m_bRegistered || m_Call != Call::None) {
            return 1;
        }
        m_Call = Call::Calling;
        m_strRemote = target;
    }
    SipMessage invite = Own("INVITE", target);
    return Send(invite) ? 0 : 1;
}

LONG CSipAgentComponent::Answer() {
    std::string caller;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Call != Call::Incoming) {
            return 1;
        }
        caller = m_strRemote;
    }
    SipMessage answer = Own("ANSWER", caller);
    return Send(answer) ? 0 : 1;
}

SHORT CSipAgentComponent::HangUp() {
    std::string remote;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Call == Call::None) {
            return 1;
        }
        remote = m_strRemote;
    }
    SipMessage bye = Own("BYE", remote);
    Send(bye);
    EndCall();
    return 0;
}

SHORT CSipAgentComponent::Logoff() {
    bool registered = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        registered = m_bRegistered;
    }
    if (registered) {
        SipMessage leave = Own("UNREGISTER", m_strAccount);
        Send(leave);
    }
    Stop();
    if (registered) {
        m_pSink->OnAgentState(SIP_STATE_UNREGISTERED, "logged off");
    }
    return 0;
}

void CSipAgentComponent::GetRemoteParty(char* party, int size) {
    if (party == nullptr || size <= 0) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    std::strncpy(party, m_strRemote.c_str(), static_cast<std::size_t>(size) - 1);
    party[size - 1] = 0;
}

void CSipAgentComponent::Stop() {
    if (m_Reader.joinable()) {
        m_bStopping = true;
        const char wake = 1;
        (void)!write(m_Wake[1], &wake, 1);
        m_Reader.join();
    }
    for (int& fd : m_Wake) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_nSocket >= 0) {
        close(m_nSocket);
        m_nSocket = -1;
    }
    m_bRegistered = false;
    m_Call = Call::None;
    m_strRemote.clear();
    WipeSecret(m_strPassword);
}

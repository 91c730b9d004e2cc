/*
 * Turns a SOCKS4 or SOCKS5 connect into a series of fixed-size reads, with no socket here. Start
 * builds the first request and Expect records which reply is due and its length. Receive collects
 * bytes until that length is reached, then OnStep judges the reply and either builds the next
 * request, sets a further read, or ends in DONE or FAILED. Status is never reset, so one object
 * serves one hand-shake, and Start must precede Receive because no length is set before it.
 */
#include "lobby/core/link/SocksHandshake.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char kRestBroken[] = "接收代理服务器数据过程中出现异常,Error 1";
} // namespace

CSocksHandshake::CSocksHandshake(int type, DWORD address, WORD port, LPCSTR userName, LPCSTR password)
    : m_type(type == SOCKS5 ? SOCKS5 : SOCKS4), m_address(address), m_port(port),
      m_user(userName != nullptr ? userName : ""), m_password(password != nullptr ? password : "") {
    // RFC 1929 carries each text behind a length byte.
    m_user.resize(std::min<std::size_t>(m_user.size(), 255));
    m_password.resize(std::min<std::size_t>(m_password.size(), 255));
}

const std::vector<BYTE>& CSocksHandshake::Start() {
    m_send.clear();
    if (m_type == SOCKS5) {
        m_send = {5, 1, static_cast<BYTE>(m_user.empty() ? 0 : 2)};
        Expect(S5_METHOD, 2);
    } else {
        // The port goes out high byte first (1080 becomes 4, 56), while the address is already in
        // network order and is copied unchanged.
        m_send = {4, 1, static_cast<BYTE>(m_port >> 8), static_cast<BYTE>(m_port), 0, 0, 0, 0, 0};
        std::memcpy(m_send.data() + 4, &m_address, 4);
        // m_send[8] = 0: an empty user id
        Expect(S4_REPLY, 8);
    }
    return m_send;
}

// Clears m_have, the buffer OnStep's reply pointer looks into, so a step must take what it needs
// from the reply before calling this.
void CSocksHandshake::Expect(Step step, std::size_t size) {
    m_step = step;
    m_wanted = size;
    m_have.clear();
}

// Keeps the pointer, not a copy, so the text must outlive the object, as a literal does.
CSocksHandshake::Status CSocksHandshake::Fail(LPCSTR text) {
    m_failure = text;
    m_status = FAILED;
    m_send.clear();
    return m_status;
}

CSocksHandshake::Status CSocksHandshake::Receive(const BYTE* data, std::size_t size) {
    if (m_status != WAITING) {
        return m_status;
    }
    // Emptied first, so Pending holds bytes only when this call completed a step that built a
    // request.
    m_send.clear();
    size = std::min(size, Wanted());
    m_have.insert(m_have.end(), data, data + size);
    return m_have.size() < m_wanted ? WAITING : OnStep();
}

// Each length must fit one byte, which the constructor's cut to 255 ensures. User "bob" with
// password "xy" gives 1, 3, b, o, b, 2, x, y.
void CSocksHandshake::BuildAuth() {
    m_send.clear();
    m_send.push_back(1);
    m_send.push_back(static_cast<BYTE>(m_user.size()));
    m_send.insert(m_send.end(), m_user.begin(), m_user.end());
    m_send.push_back(static_cast<BYTE>(m_password.size()));
    m_send.insert(m_send.end(), m_password.begin(), m_password.end());
}

void CSocksHandshake::BuildConnect5() {
    m_send = {5, 1, 0, 1, 0, 0, 0, 0, static_cast<BYTE>(m_port >> 8), static_cast<BYTE>(m_port)};
    std::memcpy(m_send.data() + 4, &m_address, 4);
}

CSocksHandshake::Status CSocksHandshake::OnStep() {
    const BYTE* reply = m_have.data();
    switch (m_step) {
    case S5_METHOD:
        if (reply[0] != 5) {
            return Fail("接收代理服务器应答失败,Error 1");
        }
        if (reply[1] == 2) {
            BuildAuth();
            Expect(S5_AUTH, 2);
        } else if (reply[1] == 0) {
            BuildConnect5();
            Expect(S5_REPLY, 4);
        } else {
            return Fail("代理服务器拒绝请求");
        }
        return WAITING;
    case S5_AUTH:
        if (reply[0] != 1) {
            return Fail("您的通往代理服务器的身份可能有错");
        }
        if (reply[1] != 0) {
            return Fail("请重新输入您通向代理服务器的用户名和密码");
        }
        BuildConnect5();
        Expect(S5_REPLY, 4);
        return WAITING;
    case S5_REPLY:
        if (reply[0] != 5) {
            return Fail("接收代理服务器对于连接的应答失败,Error 1");
        }
        if (reply[1] != 0) {
            return Fail("代理服务器拒绝向远程连接的请求");
        }
        // The rest of the reply: the bound address by its type, and the port. An unknown type leaves
        // no way to find the reply's end, and the link's stream would start inside it: that fails too.
        switch (reply[3]) {
        case 1:
            // Four address bytes plus two for the port; the 18 below is a 16-byte address plus the
            // port.
            Expect(S5_REST, 6);
            return WAITING;
        case 3:
            Expect(S5_NAME_LENGTH, 1);
            return WAITING;
        case 4:
            Expect(S5_REST, 18);
            return WAITING;
        default:
            return Fail(kRestBroken);
        }
    case S5_NAME_LENGTH:
        // The name is followed by a two-byte port: a length byte of 11 means 13 more bytes.
        Expect(S5_REST, static_cast<std::size_t>(reply[0]) + 2);
        return WAITING;
    case S5_REST:
        m_status = DONE;
        return m_status;
    case S4_REPLY:
        if (reply[0] != 0) {
            return Fail("接收代理服务器对于连接的应答失败");
        }
        if (reply[1] != 90) {
            return Fail("代理服务器拒绝连接或连接失败");
        }
        m_status = DONE;
        return m_status;
    }
    return Fail("");
}

LPCSTR CSocksHandshake::FailureText() const {
    if (m_status == FAILED) {
        return m_failure;
    }
    // Still waiting: the text follows the reply that never came in full.
    switch (m_step) {
    case S5_METHOD:
        return "接收代理服务器应答失败";
    case S5_AUTH:
        return "接收代理服务器身份验证应答失败";
    case S5_REPLY:
    case S4_REPLY:
        return "接收代理服务器对于连接的应答失败";
    case S5_NAME_LENGTH:
    case S5_REST:
        return kRestBroken;
    }
    return "";
}

LPCSTR CSocksHandshake::SendFailureText() const {
    // m_step already names the reply to the unsent request, so S5_AUTH here means the user name
    // and password did not go out.
    switch (m_step) {
    case S5_METHOD:
        return ""; // the greeting: no text
    case S5_AUTH:
        return "向代理服务器发送身份验证失败";
    default:
        return "请求代理服务器与远程连接失败";
    }
}

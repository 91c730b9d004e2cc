#include "lobby/core/link/SocksHandshake.h"

#include "platform/sys/Time.h"

#include <cstring>

bool CSocksHandshake::WaitReady(bool forWrite) {
    const DWORD now = GetTickCount();
    const LONG left = static_cast<LONG>(m_deadline - now);
    if (left <= 0) {
        return false;
    }
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_socket, &set);
    timeval limit{left / 1000, (left % 1000) * 1000};
    return select(static_cast<int>(m_socket) + 1, forWrite ? nullptr : &set, forWrite ? &set : nullptr,
                  nullptr, &limit) > 0;
}

bool CSocksHandshake::SendAll(const BYTE* data, int size) {
    for (int at = 0; at < size;) {
        if (!WaitReady(true)) {
            return false;
        }
        const int n = send(m_socket, reinterpret_cast<const char*>(data + at), size - at, 0);
        if (n <= 0) {
            return false;
        }
        at += n;
    }
    return true;
}

bool CSocksHandshake::ReceiveExactly(BYTE* data, int size) {
    for (int at = 0; at < size;) {
        if (!WaitReady(false)) {
            return false;
        }
        const int n = recv(m_socket, reinterpret_cast<char*>(data + at), size - at, 0);
        if (n <= 0) {
            return false;
        }
        at += n;
    }
    return true;
}

LPCSTR CSocksHandshake::RunSocks5(DWORD address, WORD port, LPCSTR userName, LPCSTR password) {
    const bool withUser = userName != nullptr && userName[0] != '\0';
    const BYTE greeting[3] = {5, 1, static_cast<BYTE>(withUser ? 2 : 0)};
    if (!SendAll(greeting, sizeof(greeting))) {
        return "";
    }
    BYTE reply[262];
    if (!ReceiveExactly(reply, 2)) {
        return "接收代理服务器应答失败";
    }
    if (reply[0] != 5) {
        return "接收代理服务器应答失败,Error 1";
    }
    if (reply[1] == 2) {
        BYTE request[1 + 1 + 255 + 1 + 255];
        const std::size_t userLength = userName ? std::strlen(userName) : 0;
        const std::size_t passwordLength = password ? std::strlen(password) : 0;
        int at = 0;
        request[at++] = 1;
        request[at++] = static_cast<BYTE>(userLength);
        std::memcpy(request + at, userName ? userName : "", userLength);
        at += static_cast<int>(userLength);
        request[at++] = static_cast<BYTE>(passwordLength);
        std::memcpy(request + at, password ? password : "", passwordLength);
        at += static_cast<int>(passwordLength);
        if (!SendAll(request, at)) {
            return "向代理服务器发送身份验证失败";
        }
        if (!ReceiveExactly(reply, 2)) {
            return "接收代理服务器身份验证应答失败";
        }
        if (reply[0] != 1) {
            return "您的通往代理服务器的身份可能有错";
        }
        if (reply[1] != 0) {
            return "请重新输入您通向代理服务器的用户名和密码";
        }
    } else if (reply[1] != 0) {
        return "代理服务器拒绝请求";
    }

    BYTE connect[10] = {5, 1, 0, 1};
    std::memcpy(connect + 4, &address, 4);
    connect[8] = static_cast<BYTE>(port >> 8);
    connect[9] = static_cast<BYTE>(port);
    if (!SendAll(connect, sizeof(connect))) {
        return "请求代理服务器与远程连接失败";
    }
    if (!ReceiveExactly(reply, 4)) {
        return "接收代理服务器对于连接的应答失败";
    }
    if (reply[0] != 5) {
        return "接收代理服务器对于连接的应答失败,Error 1";
    }
    if (reply[1] != 0) {
        return "代理服务器拒绝向远程连接的请求";
    }
    // The rest of the reply: the bound address by its type, and the port. An unknown type leaves no
    // way to find the reply's end, and the link's stream would start inside it: that fails too.
    int rest = 0;
    switch (reply[3]) {
    case 1:
        rest = 6;
        break;
    case 3:
        if (!ReceiveExactly(reply, 1)) {
            return "接收代理服务器数据过程中出现异常,Error 1";
        }
        rest = reply[0] + 2;
        break;
    case 4:
        rest = 18;
        break;
    default:
        return "接收代理服务器数据过程中出现异常,Error 1";
    }
    if (!ReceiveExactly(reply, rest)) {
        return "接收代理服务器数据过程中出现异常,Error 1";
    }
    return nullptr;
}

LPCSTR CSocksHandshake::RunSocks4(DWORD address, WORD port) {
    BYTE request[9] = {4, 1, static_cast<BYTE>(port >> 8), static_cast<BYTE>(port)};
    std::memcpy(request + 4, &address, 4);
    request[8] = 0; // an empty user id
    if (!SendAll(request, sizeof(request))) {
        return "请求代理服务器与远程连接失败";
    }
    BYTE reply[8];
    if (!ReceiveExactly(reply, sizeof(reply)) || reply[0] != 0) {
        return "接收代理服务器对于连接的应答失败";
    }
    if (reply[1] != 90) {
        return "代理服务器拒绝连接或连接失败";
    }
    return nullptr;
}

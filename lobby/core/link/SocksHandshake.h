#pragma once
// The SOCKS4 and SOCKS5 (RFC 1928, user name and password of RFC 1929) hand-shakes of the link, as a
// state machine with no socket of its own: the link sends what it asks for, reads exactly the bytes
// it waits for (so no byte of the link's own stream is taken) and feeds them in. Nothing here waits;
// the link's deadline bounds the whole hand-shake.

#include "platform/base/Types.h"

#include <cstddef>
#include <string>
#include <vector>

class CSocksHandshake {
public:
    static constexpr int SOCKS4 = 4;
    static constexpr int SOCKS5 = 5;

    enum Status { WAITING, DONE, FAILED };

    // `address` in network byte order, `port` in host order; SOCKS5 offers user and password when the
    // user name is not empty. Any type other than 5 is SOCKS4.
    CSocksHandshake(int type, DWORD address, WORD port, LPCSTR userName, LPCSTR password);

    // The first request, to send once the proxy is connected.
    const std::vector<BYTE>& Start();
    // The bytes the current step still waits for (0 when done or failed).
    std::size_t Wanted() const { return m_status == WAITING ? m_wanted - m_have.size() : 0; }
    // Takes bytes the proxy sent (at most Wanted()); what to send next is then in Pending().
    Status Receive(const BYTE* data, std::size_t size);
    const std::vector<BYTE>& Pending() const { return m_send; }
    Status GetStatus() const { return m_status; }

    // The failure text, "" for a failure that shows none: after FAILED, or for the step that was
    // waiting when the proxy closed, the time ran out, or the last request could not be sent.
    LPCSTR FailureText() const;
    LPCSTR SendFailureText() const;

private:
    enum Step {
        S5_METHOD,      // the reply to the greeting
        S5_AUTH,        // the reply to the user name and password
        S5_REPLY,       // the first four bytes of the reply to the connect request
        S5_NAME_LENGTH, // the length of a bound name
        S5_REST,        // the bound address and port
        S4_REPLY,
    };
    void Expect(Step step, std::size_t size);
    Status Fail(LPCSTR text);
    Status OnStep();
    void BuildAuth();
    void BuildConnect5();

    int m_type;
    DWORD m_address;
    WORD m_port;
    std::string m_user;
    std::string m_password;
    Step m_step = S5_METHOD;
    Status m_status = WAITING;
    std::size_t m_wanted = 0;
    std::vector<BYTE> m_have;
    std::vector<BYTE> m_send;
    LPCSTR m_failure = "";
};

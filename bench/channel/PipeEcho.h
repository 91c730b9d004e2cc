#pragma once
// The plainest round trip between two processes: 64 bytes through a pipe to /bin/cat and back.

#include "tests/support/ChildProcess.h"

#include <unistd.h>

namespace bench {

class CPipeEcho {
public:
    CPipeEcho() { m_bOpen = m_Cat.Start({"/bin/cat"}); }

    bool IsOpen() const { return m_bOpen; }
    pid_t PeerPid() const { return m_Cat.Pid(); }
    // Runs `rounds` round trips; false when the echo broke off.
    bool RoundTrips(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            if (write(m_Cat.InputFd(), m_Message, sizeof(m_Message)) != sizeof(m_Message)) {
                return false;
            }
            std::size_t got = 0;
            while (got < sizeof(m_Message)) {
                const ssize_t n = read(m_Cat.OutputFd(), m_Message + got, sizeof(m_Message) - got);
                if (n <= 0) {
                    return false;
                }
                got += static_cast<std::size_t>(n);
            }
        }
        return true;
    }

private:
    test::ChildProcess m_Cat;
    char m_Message[64] = {1};
    bool m_bOpen = false;
};

} // namespace bench

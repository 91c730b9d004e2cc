#pragma once
// The mail tests' SMTP server (smtp_test_server.py, on aiosmtpd) on a free loopback port, and the
// mails it received, read back from its summaries.

#include "tests/support/ChildProcess.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test::mail {

struct ReceivedMail {
    std::string from;
    std::vector<std::string> to;
    std::string subject; // UTF-8
    int headers = 0;
    std::string body;                                             // UTF-8
    std::vector<std::pair<std::string, std::string>> attachments; // name, content
};

class SmtpTestServer {
public:
    // Writes its summaries into `folder` (a Linux path that exists).
    explicit SmtpTestServer(const std::string& folder);
    int Port() const { return m_port; }
    // The n-th mail (1 based), once it is there within the limit.
    std::optional<ReceivedMail> WaitForMail(int n,
                                            std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    std::string m_folder;
    std::unique_ptr<test::ChildProcess> m_process;
    int m_port = 0;
};

} // namespace test::mail

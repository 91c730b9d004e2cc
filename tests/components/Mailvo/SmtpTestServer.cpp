/*
 * Runs the Python SMTP server as a child process and turns its summary files into ReceivedMail
 * values. The constructor learns the port from the child's first output line; WaitForMail then
 * polls the shared folder for a mail's file and parses it line by line.
 */
#include "tests/components/Mailvo/SmtpTestServer.h"

#include "platform/base/Hex.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace test::mail {

namespace {

// A bad digit string marks the test as failed but doesn't stop it; the caller still gets a string
// back.
std::string Unhex(const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(platform::HexDecode(text, bytes)) << text;
    return bytes;
}

} // namespace

SmtpTestServer::SmtpTestServer(const std::string& folder) : m_folder(folder) {
    m_process = std::make_unique<test::ChildProcess>(std::vector<std::string>{
        ZB_PYTHON, ZB_SOURCE_DIR "/tests/components/Mailvo/smtp_test_server.py", folder});
    const std::string line = m_process->NextLine();
    // No output gives port 0, which tests check before they go on.
    m_port = line.empty() ? 0 : std::stoi(line);
    EXPECT_GT(m_port, 0) << "the SMTP test server did not start";
}

std::optional<ReceivedMail> SmtpTestServer::WaitForMail(int n, std::chrono::milliseconds limit) const {
    const std::string path = m_folder + "/" + std::to_string(n) + ".txt";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The file is looked for before the clock, so a mail already there is returned even with a
    // limit of zero.
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ReceivedMail mail;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, first, second;
        // Texts are hex coded and so hold no blanks that would split a field: "subject 6869" gives
        // "hi". A field absent from the line stays empty.
        fields >> key >> first >> second;
        if (key == "from") {
            mail.from = Unhex(first);
        } else if (key == "to") {
            // One line per recipient, kept in file order.
            mail.to.push_back(Unhex(first));
        } else if (key == "subject") {
            mail.subject = Unhex(first);
        } else if (key == "headers") {
            // A plain decimal count, unlike the hex fields around it.
            mail.headers = std::stoi(first);
        } else if (key == "body") {
            mail.body = Unhex(first);
        } else if (key == "attachment") {
            mail.attachments.emplace_back(Unhex(first), Unhex(second));
        }
    }
    return mail;
}

} // namespace test::mail

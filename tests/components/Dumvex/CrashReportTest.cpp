/*
 * Runs a helper program that crashes on purpose, once for each kind of crash, and checks what is
 * left behind. The mail server starts first, because its port goes into the settings written
 * before the child runs. Once the child has ended, the dump and the report are read from disk, and
 * the dump is later compared with the mail's attachment.
 */
#include "platform/base/Gbk.h"
#include "tests/components/Mailvo/SmtpTestServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

struct CrashCase {
    const char* name;
    const char* kind;
    int signal;
};

// GoogleTest finds this by argument-dependent lookup; without it a case would be printed as raw
// bytes.
void PrintTo(const CrashCase& crash, std::ostream* out) {
    *out << crash.name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CrashReportTest : public ::testing::TestWithParam<CrashCase> {
protected:
    test::TempFolders m_folders;
};

// A child that crashes writes the report and the dump into the report folder, then mails the
// report with the dump through the mail component to the configured server; neither file nor
// the mail holds the secret that was on the child's heap and stack.
TEST_P(CrashReportTest, TheCrashedChildWritesItsFilesAndMailsTheDump) {
    const CrashCase& crash = GetParam();
    m_folders.Write("mails/.keep", "");
    m_folders.Write("report/.keep", "");
    test::mail::SmtpTestServer server(m_folders.Linux("mails"));
    ASSERT_GT(server.Port(), 0);
    m_folders.Write("config/Vantorio/Mailvo.ini",
                    "[SMTP]\nServer=127.0.0.1\nPort=" + std::to_string(server.Port()) + "\nTimeout=10\n");
    m_folders.Write("data/CorvaneRes.ini",
                    "[CrashReport]\nSender=lobby@example.com\nRecipient=report@example.com\n");

    // The test's own process id keeps the value apart from that of a test running beside it. The
    // child gets it as an argument, so a dump or report that listed the arguments would fail the
    // checks below too.
    const std::string secret = "Pass-" + std::to_string(::getpid()) + "-word";
    std::vector<std::string> args = {ZB_BIN_DIR "/components_crash_child", m_folders.Windows("data"),
                                     m_folders.Windows("report"), crash.kind, secret};
    test::ChildProcess child(args, test::ChildProcess::Output::Inherited);
    // 128 plus the signal's number, as a shell reports it: 139 for SIGSEGV (11). The child's own
    // exits, 2 for wrong arguments and 3 without the component, stop the test here.
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 128 + crash.signal) << "ended by its own signal";

    const std::string dump = ReadFile(m_folders.Linux("report/Corvane.dmp"));
    const std::string report = ReadFile(m_folders.Linux("report/Corvane.txt"));
    EXPECT_NE(dump.find("Dumvex dump 1"), std::string::npos);
    EXPECT_NE(dump.find("signal " + std::to_string(crash.signal)), std::string::npos);
    EXPECT_NE(dump.find("registers"), std::string::npos);
#if defined(__x86_64__)
    EXPECT_NE(dump.find("rip 0x"), std::string::npos);
#endif
    EXPECT_NE(dump.find("CrashOnPurpose"), std::string::npos) << dump;
    EXPECT_NE(report.find("Signal: " + std::to_string(crash.signal)), std::string::npos);
    EXPECT_NE(report.find("components_crash_child"), std::string::npos);
    EXPECT_EQ(dump.find(secret), std::string::npos);
    EXPECT_EQ(report.find(secret), std::string::npos);

    auto mail = server.WaitForMail(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->from, "lobby@example.com");
    EXPECT_EQ(mail->to, std::vector<std::string>{"report@example.com"});
    EXPECT_EQ(mail->subject, platform::GbkToUtf8("08.11.09版本大厅错误报告"));
    // The child passes nullptr as the second room's name, so that line ends right after its colon.
    EXPECT_NE(
        mail->body.find(platform::GbkToUtf8("用户名：tester\r\n用户ID：42\r\n房间一：房间A\r\n房间二：\r\n")),
        std::string::npos)
        << mail->body;
    // Position 0: the time line has to open the body, not merely occur in it.
    EXPECT_EQ(mail->body.find(platform::GbkToUtf8("时  间：")), 0u);
    ASSERT_EQ(mail->attachments.size(), 1u);
    EXPECT_EQ(mail->attachments[0].first, "Corvane.dmp");
    EXPECT_EQ(mail->attachments[0].second, dump);
    EXPECT_EQ(mail->body.find(secret), std::string::npos);
}

// On x86 __builtin_trap executes an illegal instruction, hence SIGILL and not SIGTRAP.
INSTANTIATE_TEST_SUITE_P(Crashes, CrashReportTest,
                         ::testing::Values(CrashCase{"Segv", "segv", SIGSEGV},
                                           CrashCase{"Abort", "abort", SIGABRT},
                                           CrashCase{"Trap", "trap", SIGILL}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A frame that crashes leaves "Quillet.txt" and "Quillet.dmp" in the user data folder (never in its
// game folder, the install's) and mails the report with the dump; the version reader on the
// crashing program's own record.

#include "frame/crash/CrashReport.h"
#include "lobby/core/version/FileVersionInfo.h"
#include "platform/base/Gbk.h"
#include "tests/components/Mailvo/SmtpTestServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Runs a child program that crashes on purpose and checks what its crash report leaves behind.
// SetUp starts a local mail server and writes the settings that lead the child to it, Crash runs
// the child to its death, and the tests then read the files it wrote and the mail the server
// received. The two parts meet only through the temporary folders and the server's port. The
// version tests need no crash: they read the child's version record from its binary and build the
// sender's address directly.
class FrameCrashReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folders.Write("mails/.keep", "");
        m_Folders.Write("game/.keep", "");
        m_Server = std::make_unique<test::mail::SmtpTestServer>(m_Folders.Linux("mails"));
        ASSERT_GT(m_Server->Port(), 0);
        // Written after the server has started, because the port it was given goes into this file.
        m_Folders.Write("config/Vantorio/Mailvo.ini",
                        "[SMTP]\nServer=127.0.0.1\nPort=" + std::to_string(m_Server->Port()) +
                            "\nTimeout=10\n");
        m_Folders.Write("config/Vantorio/CorvaneRes.ini",
                        "[Frame]\nCrashSender=frame%BUILD%@example.com\nCrashRecipient=report@example.com\n");
    }

    void Crash(const char* names) {
        test::ChildProcess child({ZB_BIN_DIR "/frame_crash_child", m_Folders.Windows("game"), names},
                                 test::ChildProcess::Output::Inherited);
        // Death by a signal is expected as 128 plus its number: SIGSEGV is 11, so 139. A child
        // that ends normally fails here.
        ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 128 + SIGSEGV);
    }

    test::TempFolders m_Folders;
    std::unique_ptr<test::mail::SmtpTestServer> m_Server;
};

TEST_F(FrameCrashReportTest, TheFilesLandInTheUserDataFolderAndTheMailCarriesTheDump) {
    Crash("named");
    // Kept for the end of the test, where the mailed attachment must equal these bytes.
    const std::string dump = m_Folders.Read("config/Vantorio/Quillet.dmp");
    EXPECT_NE(dump.find("signal 11"), std::string::npos);
    EXPECT_NE(dump.find("CrashInTheGame"), std::string::npos);
    EXPECT_FALSE(m_Folders.Read("config/Vantorio/Quillet.txt").empty());
    for (const char* name : {"game/Quillet.dmp", "game/Quillet.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(m_Folders.Linux(name))) << name;
    }

    auto mail = m_Server->WaitForMail(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->from, "frame1027@example.com");
    EXPECT_EQ(mail->to, std::vector<std::string>{"report@example.com"});
    EXPECT_EQ(mail->subject, platform::GbkToUtf8("Tictac,玩家"));
    EXPECT_EQ(mail->body.find("DATE:"), 0u) << mail->body;
    // The leading line break pins the text to the start of a line. The last version part, 1027, is
    // also the number put into the sender's address above.
    EXPECT_NE(mail->body.find("\r\nUser ID : 42 Game ID: 7,frame version:3, 1, 20, 1027,game version:"),
              std::string::npos)
        << mail->body;
    ASSERT_EQ(mail->attachments.size(), 1u);
    EXPECT_EQ(mail->attachments[0].first, "Quillet.dmp");
    EXPECT_EQ(mail->attachments[0].second, dump);
}

TEST_F(FrameCrashReportTest, ACrashBeforeTheUserListNamesNobody) {
    Crash("unnamed");
    auto mail = m_Server->WaitForMail(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "unknown,unknown");
    EXPECT_NE(mail->body.find("User ID : 0 Game ID: 0,frame version:3, 1, 20, 1027,game version:"),
              std::string::npos);
    // "game version:" is 13 characters long, so the body must end right after the colon, with no
    // version following.
    EXPECT_EQ(mail->body.substr(mail->body.size() - 13), "game version:");
}

TEST(FrameVersionTest, TheChildsRecordReadsAsItWasBuilt) {
    CFileVersionInfo version(CFileVersionInfo::kFrameMaxBlockSize);
    ASSERT_TRUE(version.Open(ZB_BIN_DIR "/frame_crash_child"));
    EXPECT_EQ(version.GetFileVersionText(), "3,1,20,1027");
    EXPECT_EQ(version.GetFileVersionBuild(), 1027u);
    EXPECT_EQ(version.GetProductVersionText(), "2.5.0.0");
    EXPECT_EQ(version.GetFileVersionString(), "3, 1, 20, 1027");
    // After a failed Open the getters still answer, with 0 and an empty string.
    CFileVersionInfo missing;
    EXPECT_FALSE(missing.Open(ZB_BIN_DIR "/no-such-file"));
    EXPECT_EQ(missing.GetFileVersionBuild(), 0u);
    EXPECT_EQ(missing.GetFileVersionString(), "");
}

TEST(FrameVersionTest, TheSenderTakesTheBuildByPlainSubstitution) {
    EXPECT_EQ(frame::CCrashReport::SenderAddress("frame%BUILD%@example.com", 1027), "frame1027@example.com");
    // Only %BUILD% is replaced. Used as a printf format, this text would make %s and %n take
    // arguments that were not passed; here they come through unchanged and 5 gives "%s%n5@x".
    EXPECT_EQ(frame::CCrashReport::SenderAddress("%s%n%BUILD%@x", 5), "%s%n5@x");
    EXPECT_EQ(frame::CCrashReport::SenderAddress("plain@x", 5), "plain@x");
}

} // namespace

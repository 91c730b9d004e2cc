/*
 * Sends mails through the Mailvo component and checks the outcome at the receiving end. The
 * fixture gives each test its own folders and component helper, and NewMail loads the component
 * and asks its factory for an empty mail. The delivery tests start an SmtpTestServer first,
 * because its port goes into the mail, then call Send and compare what the server recorded. The
 * failure tests do without that server and look at Send's result of 0 and the component's last
 * error.
 */
#include "lobby/core/loaders/MailvoHelper.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Path.h"
#include "tests/components/Mailvo/SmtpTestServer.h"
#include "tests/support/TempFolders.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class MailvoTest : public ::testing::Test {
protected:
    MailvoTest() {
        // The component is loaded from the build's program folder; the user data folder is the
        // test's own.
        platform::SetProgramFolderForTest(ZB_BIN_DIR);
        // SmtpTestServer needs a folder that exists, so a placeholder file is put into "mails"
        // before a test hands over its path.
        m_folders.Write("mails/.keep", "");
    }

    // ADD_FAILURE records the problem without leaving the test, and a fatal ASSERT can't be used
    // in a function that returns a value. Callers therefore have to check the result for null
    // before using it.
    IMailMessage* NewMail() {
        if (!m_mailvo.Create() || !m_mailvo.IsComponentReady()) {
            ADD_FAILURE() << m_mailvo.GetErrorText();
            return nullptr;
        }
        return m_mailvo->GetMailFactory()->CreateMail(IID_IMailMessage, MAILVO_VERSION);
    }

    // Declared before the helper, so the folders are destroyed after it.
    test::TempFolders m_folders;
    CIMailvoHelper m_mailvo;
};

TEST_F(MailvoTest, SendsTheComposedMailWithItsAttachment) {
    test::mail::SmtpTestServer server(m_folders.Linux("mails"));
    ASSERT_GT(server.Port(), 0);
    // The explicit length keeps the zero byte in the middle, where a plain C string would end
    // after "MDMP". The 16 bytes are the 15 written characters plus the literal's own terminating
    // zero, so the comparison also covers a zero at the end.
    const std::string dump("MDMP\0\x01\x02\xff binary", 16);
    m_folders.Write("program/Corvane.dmp", dump);

    IMailMessage* mail = NewMail();
    ASSERT_NE(mail, nullptr);
    mail->SetServer("127.0.0.1", static_cast<WORD>(server.Port()));
    mail->SetSender("lobby@example.com");
    mail->AddRecipient("report@example.com", 0);
    mail->SetSubject("08.11.09版本大厅错误报告");
    // The case differs from the file written above on purpose: the mail must still find it, and
    // must carry the name as it stands on disk, "Corvane.dmp".
    mail->AddAttachment((m_folders.Windows("program") + "\\corvane.DMP").c_str());
    mail->SetBody("用户名：玩家\r\n用户ID：7\r\n");
    ASSERT_EQ(mail->Send(1), 1) << m_mailvo->GetLastError();

    auto received = server.WaitForMail(1);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->from, "lobby@example.com");
    EXPECT_EQ(received->to, std::vector<std::string>{"report@example.com"});
    // The component takes GBK text while the server's record is UTF-8, so the expected text is
    // converted before comparing.
    EXPECT_EQ(received->subject, platform::GbkToUtf8("08.11.09版本大厅错误报告"));
    EXPECT_EQ(received->body, platform::GbkToUtf8("用户名：玩家\r\n用户ID：7\r\n"));
    ASSERT_EQ(received->attachments.size(), 1u);
    EXPECT_EQ(received->attachments[0].first, "Corvane.dmp");
    EXPECT_EQ(received->attachments[0].second, dump);
}

// A line break in a caller's text cannot add a header or a recipient.
TEST_F(MailvoTest, LineBreaksInTextsStayInsideTheirHeader) {
    test::mail::SmtpTestServer server(m_folders.Linux("mails"));
    ASSERT_GT(server.Port(), 0);
    IMailMessage* mail = NewMail();
    ASSERT_NE(mail, nullptr);
    mail->SetServer("127.0.0.1", static_cast<WORD>(server.Port()));
    mail->SetSender("lobby@example.com");
    mail->AddRecipient("report@example.com", 0);
    mail->SetSubject("report\r\nBcc: evil@example.com");
    mail->SetBody("text");
    ASSERT_EQ(mail->Send(1), 1) << m_mailvo->GetLastError();
    auto received = server.WaitForMail(1);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->to, std::vector<std::string>{"report@example.com"});
    // CR and LF each turn into one space, hence the two spaces before "Bcc".
    EXPECT_EQ(received->subject, "report  Bcc: evil@example.com");
}

// A server that takes the connection and never greets: the send gives up at the timeout.
TEST_F(MailvoTest, ASilentServerEndsTheSendAtTheTimeout) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so the system picks a free one at bind, and getsockname below reads it
    // back for SetServer.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections for a listening socket even though accept is never called,
    // so the client connects and then waits for a greeting.
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);

    IMailMessage* mail = NewMail();
    ASSERT_NE(mail, nullptr);
    mail->SetServer("127.0.0.1", ntohs(address.sin_port));
    mail->SetTimeout(500);
    mail->SetSender("lobby@example.com");
    mail->AddRecipient("report@example.com", 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mail->Send(1), 0);
    // Ten times the 500 ms set above, which leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_STRNE(m_mailvo->GetLastError(), "");
    ::close(listener);
}

TEST_F(MailvoTest, MissingAttachmentOrRecipientFailsTheSend) {
    IMailMessage* mail = NewMail();
    ASSERT_NE(mail, nullptr);
    mail->SetServer("127.0.0.1", 9);
    mail->SetSender("lobby@example.com");
    EXPECT_EQ(mail->Send(1), 0);
    mail->AddRecipient("report@example.com", 0);
    mail->AddAttachment((m_folders.Windows("program") + "\\missing.dmp").c_str());
    EXPECT_EQ(mail->Send(1), 0);
    // The file name in the error shows that the second send failed over the attachment, not over
    // the connection.
    EXPECT_NE(std::string(m_mailvo->GetLastError()).find("missing.dmp"), std::string::npos);
}

TEST_F(MailvoTest, OnlyTheMailInterfaceOfKnownVersionsIsGiven) {
    CTempldateHelper<IMailvo> newer(IID_IMailvo, 0x03000000, "Mailvo.dll", "CreateMailvo");
    EXPECT_FALSE(newer.Create());
    EXPECT_STREQ(newer.GetErrorText(), "组件创建失败");

    ASSERT_TRUE(m_mailvo.Create());
    IMailFactory* factory = m_mailvo->GetMailFactory();
    EXPECT_EQ(factory->CreateMail(IID_IMailvo, MAILVO_VERSION), nullptr);
    EXPECT_NE(factory->CreateMail(IID_IMailMessage, 0x01010100), nullptr);
    // The refused request above leaves no mail behind; the count covers just the one created.
    EXPECT_EQ(m_mailvo->GetMailCount(), 1);
}

} // namespace

/*
 * Collects the parts of one mail in a tagSmtpMail, converting texts and paths as each setter is
 * called, and hands the whole to SendSmtpMail. Settings are read once, at construction, so a later
 * SetServer or SetTimeout overrides them.
 */
#include "components/Mailvo/MailMessage.h"

#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/Profile.h"

namespace {

std::string Utf8(LPCSTR gbk) {
    return platform::GbkToUtf8(gbk != nullptr ? gbk : "");
}

// [SMTP] of "Mailvo.ini": the program folder's, overridden key by key by the user's.
void ReadSettings(tagSmtpMail& mail) {
    // Each value read serves as the default for the next file: a Port of 2525 in the first stays
    // when the second names only a Server.
    for (const std::string& folder : {platform::ProgramFolder(), platform::UserDataFolder()}) {
        const std::string file = folder + "\\Mailvo.ini";
        char host[256] = {};
        GetPrivateProfileStringA("SMTP", "Server", mail.host.c_str(), host, sizeof host, file.c_str());
        mail.host = host;
        mail.port = static_cast<int>(GetPrivateProfileIntA("SMTP", "Port", mail.port, file.c_str()));
        // The file counts in seconds, the field in milliseconds: 20000 goes in as the default 20
        // and comes back as 20000.
        mail.timeoutMilliseconds =
            1000L * static_cast<long>(GetPrivateProfileIntA(
                        "SMTP", "Timeout", static_cast<INT>(mail.timeoutMilliseconds / 1000), file.c_str()));
    }
}

} // namespace

CMailMessage::CMailMessage(std::string* lastError) : m_pLastError(lastError) {
    m_mail.host = "127.0.0.1";
    ReadSettings(m_mail);
}

void CMailMessage::SetSender(LPCSTR address) {
    m_mail.sender = Utf8(address);
}

// Any kind other than 1 counts as a To recipient; a null or empty address is skipped.
void CMailMessage::AddRecipient(LPCSTR address, int kind) {
    if (address == nullptr || *address == 0) {
        return;
    }
    (kind == 1 ? m_mail.cc : m_mail.to).push_back(Utf8(address));
}

void CMailMessage::SetServer(LPCSTR host, WORD port) {
    m_mail.host = Utf8(host);
    m_mail.port = port;
}

void CMailMessage::SetTimeout(DWORD milliseconds) {
    m_mail.timeoutMilliseconds = static_cast<long>(milliseconds);
}

void CMailMessage::SetSubject(LPCSTR subject) {
    m_mail.subject = Utf8(subject);
}

void CMailMessage::AddAttachment(LPCSTR path) {
    if (path != nullptr && *path != 0) {
        m_mail.attachments.push_back(platform::ResolvePath(path));
    }
}

void CMailMessage::ClearAttachments() {
    m_mail.attachments.clear();
}

void CMailMessage::SetBody(LPCSTR text) {
    m_mail.body = Utf8(text);
}

BYTE CMailMessage::Send(int) {
    // The string is the component's, shared by its mails, so an earlier failure must not outlive a
    // successful send.
    m_pLastError->clear();
    return SendSmtpMail(m_mail, m_pLastError) ? 1 : 0;
}

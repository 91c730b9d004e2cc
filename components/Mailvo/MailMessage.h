#pragma once
// A mail being composed: GBK texts and Windows paths as the callers give them, turned into UTF-8
// and Linux paths when it is sent. The server and timeout start from the component's settings.

#include "components/Mailvo/Mailvo.h"
#include "components/Mailvo/SmtpMail.h"

#include <string>

class CMailMessage final : public IMailMessage {
public:
    explicit CMailMessage(std::string* lastError);

    void SetSender(LPCSTR address) override;
    void AddRecipient(LPCSTR address, int kind) override;
    void SetServer(LPCSTR host, WORD port) override;
    void SetTimeout(DWORD milliseconds) override;
    void SetSubject(LPCSTR subject) override;
    void AddAttachment(LPCSTR path) override;
    void ClearAttachments() override;
    void SetBody(LPCSTR text) override;
    BYTE Send(int wait) override;

private:
    tagSmtpMail m_mail;
    std::string* m_pLastError;
};

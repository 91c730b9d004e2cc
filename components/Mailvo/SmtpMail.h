#pragma once
// One mail sent by SMTP through libcurl: envelope, headers (the subject in RFC 2047 form), a UTF-8
// text body and the attachments as base64 parts. Header values lose any line break, so no caller's
// text can add a header or a recipient.

#include <string>
#include <vector>

struct tagSmtpMail {
    std::string host;
    int port = 25;
    long timeoutMilliseconds = 20000;
    // UTF-8 from here on.
    std::string sender;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::string body;
    // Linux paths.
    std::vector<std::string> attachments;
};

// TRUE when the server accepted the mail; otherwise false with a short reason.
bool SendSmtpMail(const tagSmtpMail& mail, std::string* error);

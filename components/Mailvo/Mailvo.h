#pragma once
// The mail component ("Mailvo.dll"), created through the component loader: factory "CreateMailvo"
// with IID_IMailvo and a version whose major byte is 1 or 2 (the frame asks for 0x01010100, the
// lobby for 0x02010100). It hands out a mail factory, and the factory mail objects, which it owns
// until the component is released.
//
// The mail goes by SMTP to the server of "Mailvo.ini" in the program folder ([SMTP] Server, Port,
// Timeout in seconds; defaults 127.0.0.1, 25, 20), unless the caller names another.

#include "components/ComponentBase.h"

// {8EE3A2ED-03EA-404F-81CD-BE4AC0EAC190}
constexpr GUID IID_IMailvo = {0x8EE3A2ED, 0x03EA, 0x404F, {0x81, 0xCD, 0xBE, 0x4A, 0xC0, 0xEA, 0xC1, 0x90}};
// {B9576977-4EEE-49A9-9159-132190B4F404}
constexpr GUID IID_IMailMessage = {
    0xB9576977, 0x4EEE, 0x49A9, {0x91, 0x59, 0x13, 0x21, 0x90, 0xB4, 0xF4, 0x04}};

class IMailMessage {
public:
    // Slots in this order; a module built apart relies on it. Texts are GBK.
    virtual void SetSender(LPCSTR address) = 0;
    // Kind 0 is a recipient (To), 1 a copy (Cc).
    virtual void AddRecipient(LPCSTR address, int kind) = 0;
    virtual void SetServer(LPCSTR host, WORD port) = 0;
    virtual void SetTimeout(DWORD milliseconds) = 0;
    virtual void SetSubject(LPCSTR subject) = 0;
    // A file by its Windows path; it is read when the mail is sent.
    virtual void AddAttachment(LPCSTR path) = 0;
    virtual void ClearAttachments() = 0;
    virtual void SetBody(LPCSTR text) = 0;
    // Sends the mail (`wait` is accepted for the callers that pass 1: the send always waits, up to
    // the timeout). Non-zero when the server took it.
    virtual BYTE Send(int wait) = 0;

protected:
    ~IMailMessage() = default;
};

class IMailFactory : public IComponentBase {
public:
    // A new mail object of the component, or null for another interface or version.
    virtual IMailMessage* CreateMail(REFIID iid, DWORD version) = 0;

protected:
    ~IMailFactory() = default;
};

class IMailvo : public IComponentBase {
public:
    virtual DWORD GetVersion() = 0;
    // The last error of a send, or "".
    virtual LPCSTR GetLastError() = 0;
    // The mail objects handed out and not yet freed; FreeMails frees them all.
    virtual int GetMailCount() = 0;
    virtual void FreeMails() = 0;
    virtual IMailFactory* GetMailFactory() = 0;

protected:
    ~IMailvo() = default;
};

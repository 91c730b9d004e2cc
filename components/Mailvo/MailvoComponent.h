#pragma once
// The mail component's object: its factory of mail objects and the mail objects it made, all freed
// when it is released.

#include "components/Mailvo/MailMessage.h"
#include "components/Mailvo/Mailvo.h"

#include <memory>
#include <string>
#include <vector>

class CMailvoComponent final : public IMailvo {
public:
    explicit CMailvoComponent(DWORD version) : m_dwVersion(version), m_factory(this) {}

    BOOL IsReady() override { return TRUE; }
    void Release() override { delete this; }
    DWORD GetVersion() override { return m_dwVersion; }
    LPCSTR GetLastError() override { return m_strLastError.c_str(); }
    int GetMailCount() override { return static_cast<int>(m_mails.size()); }
    void FreeMails() override { m_mails.clear(); }
    IMailFactory* GetMailFactory() override { return &m_factory; }

private:
    // Belongs to the component: its release does nothing.
    class CMailFactory final : public IMailFactory {
    public:
        explicit CMailFactory(CMailvoComponent* owner) : m_pOwner(owner) {}
        BOOL IsReady() override { return TRUE; }
        void Release() override {}
        IMailMessage* CreateMail(REFIID iid, DWORD version) override;

    private:
        CMailvoComponent* m_pOwner;
    };

    DWORD m_dwVersion;
    std::string m_strLastError;
    std::vector<std::unique_ptr<CMailMessage>> m_mails;
    CMailFactory m_factory;
};

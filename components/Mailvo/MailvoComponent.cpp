/*
 * Makes the component and its mails, refusing an unknown interface or version with null.
 */
#include "components/Mailvo/MailvoComponent.h"

namespace {

// The callers of both generations: the frame's 0x01xxxxxx and the lobby's 0x02xxxxxx.
bool KnownVersion(DWORD version) {
    // The top byte alone decides: 0x02010100 gives 2.
    const DWORD major = version >> 24;
    return major == 1 || major == 2;
}

} // namespace

IMailMessage* CMailvoComponent::CMailFactory::CreateMail(REFIID iid, DWORD version) {
    if (!IsEqualIID(iid, IID_IMailMessage) || !KnownVersion(version)) {
        return nullptr;
    }
    // The component keeps ownership; the returned pointer is valid until FreeMails or Release.
    m_pOwner->m_mails.push_back(std::make_unique<CMailMessage>(&m_pOwner->m_strLastError));
    return m_pOwner->m_mails.back().get();
}

extern "C" void* CreateMailvo(const GUID* iid, DWORD version) {
    if (iid == nullptr || !IsEqualIID(*iid, IID_IMailvo) || !KnownVersion(version)) {
        return nullptr;
    }
    return static_cast<IMailvo*>(new CMailvoComponent(version));
}

#pragma once
// The agent: one signalling connection to its proxy (TCP, "host:port"), opened by the log-on and
// read on a thread of its own, which answers the proxy's challenge with an MD5 digest of the
// account, the challenge and the password (the password itself never goes on the line) and turns
// what the proxy says into the control's events. One call at a time. It carries no audio: codecs
// and levels are kept, not used.

#include "components/Sipvox/SipAgent.h"
#include "components/Sipvox/SipMessage.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class CSipAgentComponent final : public ISipAgent {
public:
    explicit CSipAgentComponent(ISipAgentSink* sink);
    ~CSipAgentComponent();

    BOOL IsReady() override { return TRUE; }
    void Release() override;
    SHORT Initialize() override { return 0; }
    SHORT SetCodecs(LPCSTR codecs) override;
    void SetOption14(SHORT value) override { m_nOption14 = value; }
    void SetOption16(SHORT value) override { m_nOption16 = value; }
    SHORT SetLevel18(SHORT level) override;
    SHORT SetLevel17(SHORT level) override;
    SHORT Logon(LPCSTR account, LPCSTR password, LPCSTR proxy, LPCSTR provisioning) override;
    SHORT PlaceCall(LPCSTR target, LPCSTR extra) override;
    SHORT CallStartedPartner(LPCSTR target) override { return PlaceCall(target, ""); }
    LONG Answer() override;
    SHORT HangUp() override;
    SHORT Logoff() override;
    SHORT PartnerHungUp() override { return 0; }
    void GetRemoteParty(char* party, int size) override;

private:
    enum class Call { None, Calling, Ringing, Incoming, Talking };

    void Run(std::string host, int port);
    void Handle(const SipMessage& message);
    void HandleResponse(const SipMessage& message);
    // A request of this agent: "From" is its account.
    SipMessage Own(const char* method, const std::string& target) const;
    bool Send(const SipMessage& message);
    void State(LONG code, const char* text);
    void Talking();
    void EndCall();
    void Stop();

    ISipAgentSink* m_pSink;
    std::mutex m_Lock; // the socket's writes, the call and the texts below
    int m_nSocket = -1;
    int m_Wake[2] = {-1, -1};
    std::thread m_Reader;
    std::atomic<bool> m_bStopping{false};
    std::string m_strAccount;
    std::string m_strPassword; // wiped once the log-on is answered
    std::string m_strRemote;
    std::string m_strCodecs;
    Call m_Call = Call::None;
    bool m_bRegistered = false;
    SHORT m_nOption14 = 0, m_nOption16 = 0, m_nLevel17 = 0, m_nLevel18 = 0;
};

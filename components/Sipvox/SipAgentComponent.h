#pragma once
// The agent: a SIP user agent on the SIP stack's event thread (EventLoop). The log-on registers
// the account at the proxy over UDP with digest authentication; a call is an INVITE with an SDP
// offer of the codec list's codecs, to the account or number at the proxy; the agent answers an
// incoming INVITE whose offer it can take, and carries the call's sound as RTP every 20 ms through
// SDL (AudioPath), heard only from the address the far end's SDP named. One call at a time; a
// second caller hears "486 Busy Here". Its SIP and RTP sockets listen on the address that faces
// the proxy (loopback for a proxy on loopback). The password is kept only while logged on, to
// answer the proxy's challenges, and never written out. Every operation runs on the event thread
// and the events come from it; only a proxy given by host name is looked up on a thread of its
// own, so that no caller waits for the resolver.

#include "components/Sipvox/AudioPath.h"
#include "components/Sipvox/Re.h"
#include "components/Sipvox/SipAgent.h"
#include "components/Sipvox/VoiceCodec.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CSipAgentComponent final : public ISipAgent {
public:
    explicit CSipAgentComponent(ISipAgentSink* sink);

    BOOL IsReady() override { return m_bLoop; }
    void Release() override;
    SHORT Initialize() override { return m_bLoop ? 0 : 1; }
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
    SHORT PartnerHungUp() override { return HangUp(); }
    void GetRemoteParty(char* party, int size) override;

    // The event thread's handlers of the SIP stack (static trampolines call them).
    void OnRegistered(int err, const sip_msg* msg);
    void OnIncoming(const sip_msg* msg);
    int OnOffer(mbuf** description, const sip_msg* msg);
    int OnAnswer(const sip_msg* msg);
    void OnProgress(const sip_msg* msg);
    void OnEstablished(const sip_msg* msg);
    void OnClosed(int err, const sip_msg* msg);
    int OnAuthenticate(char** user, char** password);
    void OnRtp(const sa* source, const rtp_header* header, mbuf* payload);
    void OnSendTick();
    void OnRetire(struct Retired* retired);

private:
    ~CSipAgentComponent();
    enum class Call { None, Calling, Ringing, Incoming, Answering, Talking };

    void DropLookup();
    // The log-on with the proxy's address, on the event thread; `named` when it was found by name
    // (its end then comes as an event too), `resolved` false when the name was not found.
    bool Begin(const std::string& account, const std::string& password, const sa& proxy,
               const std::string& domain, bool named, bool resolved = true);

    // Everything below runs on the event thread.
    bool Start(const sa& proxy, const std::string& domain);
    void Stop(bool quiet);
    bool NewMedia();
    bool TakeRemoteMedia();
    void StartSound();
    void EndCall(const char* why, bool tell);
    void State(LONG code, const std::string& text);
    std::string Uri(const std::string& user) const;
    // The route of every request: the proxy's address when it was named, else none.
    const char** Route();
    uint32_t RouteCount() const { return m_strRoute.empty() ? 0 : 1; }

    ISipAgentSink* m_pSink;
    bool m_bLoop = false;
    std::atomic<bool> m_bQuiet{false}; // released: no more events
    std::vector<const sipvox::CodecInfo*> m_Codecs;
    std::atomic<int> m_nLevel17{sipvox::kUnityLevel};
    std::atomic<int> m_nLevel18{sipvox::kUnityLevel};
    SHORT m_nOption14 = 0, m_nOption16 = 0;

    std::string m_strAccount;
    std::string m_strPassword; // wiped at the log-off
    std::string m_strDomain;   // the proxy's "host:port"
    std::string m_strRoute;    // "sip:address:port;lr" of a proxy named by host name
    const char* m_pRoute = nullptr;
    std::shared_ptr<struct ProxyLookup> m_pLookup; // the caller's thread only
    std::string m_strRemote;                       // the far end's user
    sa m_LocalIp{};
    struct dnsc* m_pDns = nullptr;
    struct sip* m_pSip = nullptr;
    struct sipsess_sock* m_pSessions = nullptr;
    struct sipreg* m_pRegistration = nullptr;
    bool m_bRegistered = false;
    std::vector<struct Retired*> m_Retired; // stacks logged off, closing

    Call m_Call = Call::None;
    struct sipsess* m_pSession = nullptr;
    struct sdp_session* m_pSdp = nullptr;
    struct sdp_media* m_pMedia = nullptr;
    struct rtp_sock* m_pRtp = nullptr;
    sa m_RemoteMedia{};
    const sipvox::CodecInfo* m_pCodecInfo = nullptr;
    std::unique_ptr<sipvox::VoiceCodec> m_pCodec;
    std::unique_ptr<sipvox::AudioPath> m_pSound;
    struct tmr m_SendTimer {};
    uint32_t m_nTimestamp = 0;
    bool m_bFirstPacket = true;
};

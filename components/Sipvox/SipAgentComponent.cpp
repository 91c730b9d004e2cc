#include "components/Sipvox/SipAgentComponent.h"

#include "components/Sipvox/EventLoop.h"
#include "platform/base/SecretWipe.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <system_error>
#include <thread> // std::chrono without <chrono>, whose micro sign GBK cannot hold
#include <unistd.h>

// What the stack holds of a logged-off account while its last requests (the un-REGISTER, a
// CANCEL or BYE) go out; closed a moment later, or at once when the agent goes.
struct Retired {
    CSipAgentComponent* owner;
    struct sip* sip;
    struct sipsess_sock* sessions;
    struct dnsc* dns;
    struct tmr timer;
};

namespace {

constexpr uint32_t kRegisterExpires = 600;
constexpr uint64_t kRetireMs = 300;
constexpr uint64_t kSendTickMs = 10;
constexpr uint16_t kRtpPortMin = 10000;
constexpr uint16_t kRtpPortMax = 60000;
constexpr LONG SIP_STATE_REGISTERING = 1;

CSipAgentComponent* Self(void* arg) {
    return static_cast<CSipAgentComponent*>(arg);
}

void RegisterResponse(int err, const sip_msg* msg, void* arg) {
    Self(arg)->OnRegistered(err, msg);
}
void Incoming(const sip_msg* msg, void* arg) {
    Self(arg)->OnIncoming(msg);
}
int Offer(mbuf** description, const sip_msg* msg, void* arg) {
    return Self(arg)->OnOffer(description, msg);
}
int Answered(const sip_msg* msg, void* arg) {
    return Self(arg)->OnAnswer(msg);
}
void Progress(const sip_msg* msg, void* arg) {
    Self(arg)->OnProgress(msg);
}
void Established(const sip_msg* msg, void* arg) {
    Self(arg)->OnEstablished(msg);
}
void Closed(int err, const sip_msg* msg, void* arg) {
    Self(arg)->OnClosed(err, msg);
}
int Authenticate(char** user, char** password, const char*, void* arg) {
    return Self(arg)->OnAuthenticate(user, password);
}
void RtpReceived(const sa* source, const rtp_header* header, mbuf* payload, void* arg) {
    Self(arg)->OnRtp(source, header, payload);
}
void SendTick(void* arg) {
    Self(arg)->OnSendTick();
}
void RetireTick(void* arg) {
    auto* retired = static_cast<Retired*>(arg);
    retired->owner->OnRetire(retired);
}

std::string Text(const pl& value) {
    return std::string(value.p != nullptr ? value.p : "", value.l);
}

// The proxy "host:port" taken apart; false when it is no such thing.
bool SplitProxy(const std::string& proxy, std::string& host, std::string& digits) {
    const auto colon = proxy.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    host = proxy.substr(0, colon);
    digits = proxy.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int port = std::stoi(digits);
    return port > 0 && port < 65536;
}

// The proxy's address. With `numericOnly` the host must be an address already (no resolver is
// asked, nothing waits); otherwise the resolver is asked, which can take as long as it likes.
bool ProxyAddress(const std::string& host, const std::string& digits, bool numericOnly, sa& address) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), digits.c_str(), &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    const bool ok = sa_set_sa(&address, found->ai_addr) == 0;
    freeaddrinfo(found);
    return ok;
}

// A look-up's thread can outlive the agent and the loader's hold on this library (a resolver that
// never answers): the library then stays mapped for the rest of the process. Built into a program
// (the fuzz target), there is nothing to keep.
bool KeepLibraryLoaded() {
    static const bool kept = []() -> bool {
        Dl_info info{};
        link_map* map = nullptr;
        if (dladdr1(reinterpret_cast<void*>(&KeepLibraryLoaded), &info, reinterpret_cast<void**>(&map),
                    RTLD_DL_LINKMAP) == 0 ||
            map == nullptr) {
            return false;
        }
        return map->l_name == nullptr || map->l_name[0] == 0 ||
               dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    return kept;
}

// The local address that faces `to`, port 0.
bool LocalAddressFacing(const sa& to, sa& local) {
    const int fd = socket(sa_af(&to), SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_storage own{};
    socklen_t length = sizeof own;
    const bool ok = connect(fd, &to.u.sa, to.len) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) == 0 &&
                    sa_set_sa(&local, reinterpret_cast<sockaddr*>(&own)) == 0;
    close(fd);
    sa_set_port(&local, 0);
    return ok;
}

std::string Describe(int err, const sip_msg* msg) {
    if (msg != nullptr && msg->scode != 0) {
        return std::to_string(msg->scode) + " " + Text(msg->reason);
    }
    return err != 0 ? std::string(std::strerror(err)) : std::string();
}

} // namespace

CSipAgentComponent::CSipAgentComponent(ISipAgentSink* sink) : m_pSink(sink) {
    m_bLoop = sipvox::JoinEventLoop();
    tmr_init(&m_SendTimer);
    m_Codecs = sipvox::VoiceCodec::FromList("g711u g711a gsm");
}

CSipAgentComponent::~CSipAgentComponent() {
    if (m_bLoop) {
        sipvox::LeaveEventLoop();
    }
}

void CSipAgentComponent::Release() {
    m_bQuiet = true;
    DropLookup();
    if (m_bLoop) {
        sipvox::RunOnEventLoop([this] { Stop(true); });
        // The last requests get a moment to leave; then whatever is left is closed.
        for (int i = 0; i < 40; ++i) {
            bool closing = false;
            sipvox::RunOnEventLoop([&] { closing = !m_Retired.empty(); });
            if (!closing) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        sipvox::RunOnEventLoop([this] {
            while (!m_Retired.empty()) {
                Retired* retired = m_Retired.back();
                tmr_cancel(&retired->timer);
                OnRetire(retired);
            }
        });
    }
    delete this;
}

SHORT CSipAgentComponent::SetCodecs(LPCSTR codecs) {
    auto found = sipvox::VoiceCodec::FromList(codecs != nullptr ? codecs : "");
    if (found.empty()) {
        return 1;
    }
    sipvox::RunOnEventLoop([&] { m_Codecs = std::move(found); });
    return 0;
}

SHORT CSipAgentComponent::SetLevel18(SHORT level) {
    m_nLevel18 = std::clamp<int>(level, 0, 100);
    return 0;
}

SHORT CSipAgentComponent::SetLevel17(SHORT level) {
    m_nLevel17 = std::clamp<int>(level, 0, 100);
    return 0;
}

// A look-up of the proxy's name, on a thread of its own. The agent lets go of it (owner null) at
// the next log-on, the log-off or its release; the thread then drops what it found.
struct ProxyLookup {
    std::mutex lock;
    CSipAgentComponent* owner = nullptr;
    std::string account;
    std::string password; // wiped once handed over or dropped
    std::string domain;
};

SHORT CSipAgentComponent::Logon(LPCSTR account, LPCSTR password, LPCSTR proxy, LPCSTR) {
    std::string host;
    std::string digits;
    if (!m_bLoop || account == nullptr || account[0] == 0 || password == nullptr || proxy == nullptr ||
        !SplitProxy(proxy, host, digits)) {
        return 1;
    }
    DropLookup();
    sa address{};
    if (ProxyAddress(host, digits, true, address)) {
        return Begin(account, password, address, proxy, false) ? 0 : 1;
    }
    // A name: the resolver can take many seconds, or never answer, and the caller is the lobby's
    // window thread. The log-on goes on from the look-up's thread; its end comes as an event.
    if (!KeepLibraryLoaded()) {
        return 1;
    }
    auto lookup = std::make_shared<ProxyLookup>();
    lookup->owner = this;
    lookup->account = account;
    lookup->password = password;
    lookup->domain = proxy;
    try {
        std::thread([lookup, host, digits] {
            sa found{};
            const bool resolved = ProxyAddress(host, digits, false, found);
            std::lock_guard<std::mutex> hold(lookup->lock);
            if (lookup->owner != nullptr) {
                lookup->owner->Begin(lookup->account, lookup->password, found, lookup->domain, true,
                                     resolved);
            }
            platform::WipeSecret(lookup->password);
        }).detach();
    } catch (const std::system_error&) {
        platform::WipeSecret(lookup->password);
        return 1;
    }
    m_pLookup = std::move(lookup);
    return 0;
}

void CSipAgentComponent::DropLookup() {
    if (m_pLookup != nullptr) {
        // Waits for a look-up that is handing its log-on over right now: after this, none starts.
        std::lock_guard<std::mutex> hold(m_pLookup->lock);
        m_pLookup->owner = nullptr;
        platform::WipeSecret(m_pLookup->password);
    }
    m_pLookup.reset();
}

bool CSipAgentComponent::Begin(const std::string& account, const std::string& password, const sa& proxy,
                               const std::string& domain, bool named, bool resolved) {
    bool started = false;
    sipvox::RunOnEventLoop([&] {
        Stop(true);
        if (!resolved) {
            State(SIP_STATE_UNREGISTERED, "not registered: the proxy's name " + domain + " was not found");
            return;
        }
        m_strAccount = account;
        m_strPassword = password;
        // A proxy known by name is reached at the address found for it: the stack would otherwise
        // look the name up once more for each request, through a resolver of its own.
        m_strRoute.clear();
        if (named) {
            char route[80] = {};
            re_snprintf(route, sizeof route, "sip:%J;lr", &proxy);
            m_strRoute = route;
        }
        started = Start(proxy, domain);
        if (!started) {
            Stop(true);
            if (named) {
                State(SIP_STATE_UNREGISTERED, "not registered: the proxy " + domain + " cannot be reached");
            }
        }
    });
    return started;
}

bool CSipAgentComponent::Start(const sa& proxy, const std::string& domain) {
    m_strDomain = domain;
    sa local{};
    if (!LocalAddressFacing(proxy, local)) {
        return false;
    }
    m_LocalIp = local;
    if (dnsc_alloc(&m_pDns, nullptr, nullptr, 0) != 0 ||
        sip_alloc(&m_pSip, m_pDns, 32, 32, 32, "Sipvox/1.0", nullptr, nullptr) != 0 ||
        sip_transp_add(m_pSip, SIP_TRANSP_UDP, &local) != 0 ||
        sipsess_listen(&m_pSessions, m_pSip, 32, Incoming, this) != 0) {
        return false;
    }
    const std::string registrar = "sip:" + m_strDomain;
    const std::string own = Uri(m_strAccount);
    if (sipreg_register(&m_pRegistration, m_pSip, registrar.c_str(), own.c_str(), nullptr, own.c_str(),
                        kRegisterExpires, m_strAccount.c_str(), Route(), RouteCount(), 0, Authenticate, this,
                        false, RegisterResponse, this, nullptr, nullptr) != 0) {
        return false;
    }
    State(SIP_STATE_REGISTERING, "registering");
    return true;
}

const char** CSipAgentComponent::Route() {
    m_pRoute = m_strRoute.c_str();
    return m_strRoute.empty() ? nullptr : &m_pRoute;
}

std::string CSipAgentComponent::Uri(const std::string& user) const {
    return "sip:" + user + "@" + m_strDomain;
}

int CSipAgentComponent::OnAuthenticate(char** user, char** password) {
    if (m_strPassword.empty()) {
        return EAUTH;
    }
    const int err = str_dup(user, m_strAccount.c_str());
    return err != 0 ? err : str_dup(password, m_strPassword.c_str());
}

void CSipAgentComponent::OnRegistered(int err, const sip_msg* msg) {
    const bool ok = err == 0 && msg != nullptr && msg->scode >= 200 && msg->scode < 300;
    if (ok) {
        if (!m_bRegistered) {
            m_bRegistered = true;
            State(SIP_STATE_REGISTERED, "registered");
        }
        return;
    }
    if (msg != nullptr && msg->scode < 200) {
        return;
    }
    const bool was = m_bRegistered;
    m_bRegistered = false;
    // No second try on its own: a wrong password is not sent again and again.
    m_pRegistration = static_cast<sipreg*>(mem_deref(m_pRegistration));
    platform::WipeSecret(m_strPassword);
    (void)was;
    State(SIP_STATE_UNREGISTERED, "not registered " + Describe(err, msg));
}

bool CSipAgentComponent::NewMedia() {
    if (m_Codecs.empty() ||
        rtp_listen(&m_pRtp, IPPROTO_UDP, &m_LocalIp, kRtpPortMin, kRtpPortMax, false, RtpReceived, nullptr,
                   this) != 0 ||
        sdp_session_alloc(&m_pSdp, &m_LocalIp) != 0 ||
        sdp_media_add(&m_pMedia, m_pSdp, "audio", sa_port(rtp_local(m_pRtp)), "RTP/AVP") != 0) {
        return false;
    }
    for (const sipvox::CodecInfo* codec : m_Codecs) {
        const std::string id = std::to_string(codec->payloadType);
        if (sdp_format_add(nullptr, m_pMedia, false, id.c_str(), codec->name, sipvox::kSampleRate, 1, nullptr,
                           nullptr, nullptr, false, codec->fmtp) != 0) {
            return false;
        }
    }
    sdp_media_set_lattr(m_pMedia, true, "ptime", "%u", 20u);
    m_nTimestamp = 0;
    m_bFirstPacket = true;
    return true;
}

bool CSipAgentComponent::TakeRemoteMedia() {
    const sdp_format* format = sdp_media_rformat(m_pMedia, nullptr);
    const sipvox::CodecInfo* info = format != nullptr ? sipvox::VoiceCodec::ByName(format->name) : nullptr;
    const sa* remote = sdp_media_raddr(m_pMedia);
    if (info == nullptr || remote == nullptr || !sa_isset(remote, SA_ALL)) {
        return false;
    }
    m_RemoteMedia = *remote;
    if (info != m_pCodecInfo) {
        m_pCodecInfo = info;
        m_pCodec = sipvox::VoiceCodec::Create(*info);
    }
    return m_pCodec != nullptr;
}

void CSipAgentComponent::StartSound() {
    if (m_pSound != nullptr) {
        return;
    }
    m_pSound = std::make_unique<sipvox::AudioPath>(m_nLevel17, m_nLevel18);
    m_pSound->Open();
    tmr_start(&m_SendTimer, kSendTickMs, SendTick, this);
}

SHORT CSipAgentComponent::PlaceCall(LPCSTR target, LPCSTR) {
    if (target == nullptr || target[0] == 0 || std::strpbrk(target, "@:;<> \t\r\n") != nullptr) {
        return 1;
    }
    SHORT result = 1;
    sipvox::RunOnEventLoop([&] {
        if (!m_bRegistered || m_Call != Call::None) {
            return;
        }
        mbuf* offer = nullptr;
        if (!NewMedia() || sdp_encode(&offer, m_pSdp, true) != 0) {
            mem_deref(offer);
            EndCall("", false);
            return;
        }
        const std::string to = Uri(target);
        const std::string from = Uri(m_strAccount);
        const int err =
            sipsess_connect(&m_pSession, m_pSessions, to.c_str(), nullptr, from.c_str(), m_strAccount.c_str(),
                            Route(), RouteCount(), "application/sdp", offer, Authenticate, this, false, Offer,
                            Answered, Progress, Established, nullptr, nullptr, Closed, this, nullptr);
        mem_deref(offer);
        if (err != 0) {
            EndCall("", false);
            return;
        }
        m_Call = Call::Calling;
        m_strRemote = target;
        result = 0;
    });
    return result;
}

void CSipAgentComponent::OnIncoming(const sip_msg* msg) {
    if (!m_bRegistered || m_Call != Call::None) {
        sip_treply(nullptr, m_pSip, msg, 486, "Busy Here");
        return;
    }
    // An offer is needed, with a codec of ours and an address to send to; anything else is
    // refused as not acceptable.
    if (!NewMedia() || mbuf_get_left(msg->mb) == 0 || sdp_decode(m_pSdp, msg->mb, true) != 0 ||
        !TakeRemoteMedia()) {
        EndCall("", false);
        sip_treply(nullptr, m_pSip, msg, 488, "Not Acceptable Here");
        return;
    }
    if (sipsess_accept(&m_pSession, m_pSessions, msg, 180, "Ringing", m_strAccount.c_str(), "application/sdp",
                       nullptr, Authenticate, this, false, Offer, Answered, Established, nullptr, nullptr,
                       Closed, this, nullptr) != 0) {
        EndCall("", false);
        sip_treply(nullptr, m_pSip, msg, 500, "Server Internal Error");
        return;
    }
    m_Call = Call::Incoming;
    m_strRemote = Text(msg->from.uri.user);
    State(SIP_STATE_INCOMING, "incoming call " + m_strRemote);
}

LONG CSipAgentComponent::Answer() {
    LONG result = 1;
    sipvox::RunOnEventLoop([&] {
        if (m_Call != Call::Incoming) {
            return;
        }
        mbuf* answer = nullptr;
        if (sdp_encode(&answer, m_pSdp, false) != 0 ||
            sipsess_answer(m_pSession, 200, "OK", answer, nullptr) != 0) {
            mem_deref(answer);
            return;
        }
        mem_deref(answer);
        m_Call = Call::Answering;
        StartSound();
        result = 0;
    });
    return result;
}

int CSipAgentComponent::OnOffer(mbuf** description, const sip_msg* msg) {
    // A new offer in the call (a re-INVITE): the far end's new address or codec, and our answer.
    if (m_pSdp == nullptr || mbuf_get_left(msg->mb) == 0) {
        return EPROTO;
    }
    int err = sdp_decode(m_pSdp, msg->mb, true);
    if (err == 0 && !TakeRemoteMedia()) {
        err = EPROTO;
    }
    return err != 0 ? err : sdp_encode(description, m_pSdp, false);
}

int CSipAgentComponent::OnAnswer(const sip_msg* msg) {
    if (m_pSdp == nullptr || sdp_decode(m_pSdp, msg->mb, false) != 0 || !TakeRemoteMedia()) {
        return EPROTO;
    }
    return 0;
}

void CSipAgentComponent::OnProgress(const sip_msg* msg) {
    // Ringing is told once, and only while the call is unanswered: a far end that answers without
    // ringing tells none, and a late provisional answer (the proxy's workers may pass it on after
    // the 200) none either, or the window would wait for a pick-up in a call that already talks.
    if (m_Call == Call::Calling && msg != nullptr && (msg->scode == 180 || msg->scode == 183)) {
        m_Call = Call::Ringing;
        State(SIP_STATE_RINGING, "ringing");
    }
}

void CSipAgentComponent::OnEstablished(const sip_msg*) {
    if (m_Call == Call::None || m_Call == Call::Talking) {
        return;
    }
    if (m_pCodec == nullptr) {
        EndCall("no codec", true); // a 200 without an answer we could take
        return;
    }
    m_Call = Call::Talking;
    StartSound();
    State(SIP_STATE_TALKING, std::string("in call ") + m_pCodecInfo->name);
    const char* const texts[5] = {"", "", "", "", ""};
    const LONG numbers[6] = {SIP_STATE_TALKING, 0, 0, 0, 0, 0};
    if (!m_bQuiet) {
        m_pSink->OnAgentNotify(SIP_NOTIFY_CALL_STATE, texts, numbers);
    }
}

void CSipAgentComponent::OnClosed(int err, const sip_msg* msg) {
    const std::string why = Describe(err, msg);
    EndCall(why.empty() ? "ended" : ("ended " + why).c_str(), true);
}

void CSipAgentComponent::OnSendTick() {
    if (m_pSound == nullptr) {
        return;
    }
    int16_t frame[sipvox::kFrameSamples];
    while (m_pCodec != nullptr && m_pRtp != nullptr && m_pSound->NextFrame(frame)) {
        std::vector<uint8_t> payload;
        m_pCodec->Encode(frame, payload);
        mbuf* packet = mbuf_alloc(RTP_HEADER_SIZE + payload.size());
        if (packet == nullptr) {
            break;
        }
        packet->pos = packet->end = RTP_HEADER_SIZE;
        mbuf_write_mem(packet, payload.data(), payload.size());
        packet->pos = RTP_HEADER_SIZE;
        rtp_send(m_pRtp, &m_RemoteMedia, false, m_bFirstPacket,
                 static_cast<uint8_t>(m_pCodecInfo->payloadType), m_nTimestamp, packet);
        mem_deref(packet);
        m_nTimestamp += sipvox::kFrameSamples;
        m_bFirstPacket = false;
    }
    tmr_start(&m_SendTimer, kSendTickMs, SendTick, this);
}

void CSipAgentComponent::OnRtp(const sa* source, const rtp_header* header, mbuf* payload) {
    // Only the far end that the call's SDP named is heard: packets from anywhere else are dropped.
    if (m_pSound == nullptr || m_pMedia == nullptr || source == nullptr ||
        !sa_cmp(source, &m_RemoteMedia, SA_ALL)) {
        return;
    }
    // Only the negotiated codec is played; other payloads (events, comfort noise) are not sound.
    if (m_pCodecInfo == nullptr || header->pt != m_pCodecInfo->payloadType || m_pCodec == nullptr) {
        return;
    }
    std::vector<int16_t> samples;
    m_pCodec->Decode(mbuf_buf(payload), mbuf_get_left(payload), samples);
    if (!samples.empty()) {
        m_pSound->Play(header->seq, std::move(samples));
    }
}

SHORT CSipAgentComponent::HangUp() {
    SHORT result = 1;
    sipvox::RunOnEventLoop([&] {
        if (m_Call == Call::None) {
            return;
        }
        EndCall("ended", true);
        result = 0;
    });
    return result;
}

void CSipAgentComponent::EndCall(const char* why, bool tell) {
    tmr_cancel(&m_SendTimer);
    m_pSound.reset();
    if (m_pSession != nullptr && m_Call == Call::Incoming) {
        sipsess_reject(m_pSession, 603, "Decline", nullptr);
    }
    // Dropping the session sends what ends it: a CANCEL before the answer, else a BYE.
    m_pSession = static_cast<sipsess*>(mem_deref(m_pSession));
    m_pRtp = static_cast<struct rtp_sock*>(mem_deref(m_pRtp));
    m_pSdp = static_cast<sdp_session*>(mem_deref(m_pSdp));
    m_pMedia = nullptr;
    m_pCodec.reset();
    m_pCodecInfo = nullptr;
    const bool wasCall = m_Call != Call::None;
    m_Call = Call::None;
    m_strRemote.clear();
    if (tell && wasCall) {
        State(SIP_STATE_DISCONNECTED, why);
    }
}

SHORT CSipAgentComponent::Logoff() {
    DropLookup();
    sipvox::RunOnEventLoop([this] { Stop(false); });
    return 0;
}

void CSipAgentComponent::Stop(bool quiet) {
    EndCall("ended", !quiet);
    const bool registered = m_bRegistered;
    m_bRegistered = false;
    // Dropping the registration sends the un-REGISTER when there was one.
    m_pRegistration = static_cast<sipreg*>(mem_deref(m_pRegistration));
    if (m_pSip != nullptr) {
        auto* retired = new Retired{this, m_pSip, m_pSessions, m_pDns, {}};
        tmr_init(&retired->timer);
        tmr_start(&retired->timer, kRetireMs, RetireTick, retired);
        m_Retired.push_back(retired);
    } else {
        mem_deref(m_pSessions);
        mem_deref(m_pDns);
    }
    m_pSip = nullptr;
    m_pSessions = nullptr;
    m_pDns = nullptr;
    if (m_Retired.empty()) {
        platform::WipeSecret(m_strPassword);
    } // else the un-REGISTER may still be challenged: the password goes with the stack
    if (registered && !quiet) {
        State(SIP_STATE_UNREGISTERED, "logged off");
    }
}

void CSipAgentComponent::OnRetire(Retired* retired) {
    m_Retired.erase(std::remove(m_Retired.begin(), m_Retired.end(), retired), m_Retired.end());
    mem_deref(retired->sessions);
    sip_close(retired->sip, true);
    mem_deref(retired->sip);
    mem_deref(retired->dns);
    delete retired;
    if (m_pSip == nullptr && m_Retired.empty()) {
        platform::WipeSecret(m_strPassword);
    }
}

void CSipAgentComponent::GetRemoteParty(char* party, int size) {
    if (party == nullptr || size <= 0) {
        return;
    }
    std::string remote;
    sipvox::RunOnEventLoop([&] { remote = m_strRemote; });
    std::strncpy(party, remote.c_str(), static_cast<std::size_t>(size) - 1);
    party[size - 1] = 0;
}

void CSipAgentComponent::State(LONG code, const std::string& text) {
    if (!m_bQuiet) {
        m_pSink->OnAgentState(code, text.c_str());
    }
}

#pragma once
// The SIP user-agent control ("Sipvox.dll"): the voice window creates one through the factory
// "CreateSipAgent", drives it by the operations below (the control's dispatch ids in the comments)
// and hears its state (event 1) and notification (event 5) events through the sink. Events come on
// a thread of the component's own; the caller takes them to its window's thread. The slots are
// declared in their order; a module built apart relies on it.

#include "platform/base/Types.h"

constexpr DWORD SIP_AGENT_VERSION = 0x10000;

// Agent state codes of event 1.
constexpr LONG SIP_STATE_REGISTERED = 0;
constexpr LONG SIP_STATE_INCOMING = 2;
constexpr LONG SIP_STATE_TALKING = 8;
constexpr LONG SIP_STATE_DISCONNECTED = 9;
// The placed call's far end rings: told at most once, before the call talks, and only when it
// rang (a far end may answer at once).
constexpr LONG SIP_STATE_RINGING = 114;
constexpr LONG SIP_STATE_UNREGISTERED = 201;
// The notification kind of event 5 that reports a call state (its first number).
constexpr LONG SIP_NOTIFY_CALL_STATE = 3;

class ISipAgentSink {
public:
    // Event 1: a state code and its text.
    virtual void OnAgentState(LONG code, LPCSTR text) = 0;
    // Event 5: a notification kind with five texts and six numbers.
    virtual void OnAgentNotify(LONG kind, const char* const texts[5], const LONG numbers[6]) = 0;

protected:
    ~ISipAgentSink() = default;
};

class ISipAgent {
public:
    virtual BOOL IsReady() = 0; // 0
    // Logs off, waits for the component's thread and frees the object; the sink hears nothing
    // more afterwards.
    virtual void Release() = 0;                 // 1
    virtual SHORT Initialize() = 0;             // 2, id 1: 0 = success
    virtual SHORT SetCodecs(LPCSTR codecs) = 0; // 3, id 15
    virtual void SetOption14(SHORT value) = 0;  // 4, id 14
    virtual void SetOption16(SHORT value) = 0;  // 5, id 16
    virtual SHORT SetLevel18(SHORT level) = 0;  // 6, id 18
    virtual SHORT SetLevel17(SHORT level) = 0;  // 7, id 17
    // id 19: logs on at the proxy ("host:port"); 0 when the log-on started. Its end is event 1
    // with state 0 (logged on) or 201 (not).
    virtual SHORT Logon(LPCSTR account, LPCSTR password, LPCSTR proxy, LPCSTR provisioning) = 0; // 8
    virtual SHORT PlaceCall(LPCSTR target, LPCSTR extra) = 0;                                    // 9, id 5
    virtual SHORT CallStartedPartner(LPCSTR target) = 0;                                         // 10, id 25
    virtual LONG Answer() = 0;                                                                   // 11, id 4
    virtual SHORT HangUp() = 0;                                                                  // 12, id 6
    virtual SHORT Logoff() = 0;                                                                  // 13, id 11
    virtual SHORT PartnerHungUp() = 0;                                                           // 14, id 30
    // id 13: the remote party of the incoming call, copied into `party` (empty when none).
    virtual void GetRemoteParty(char* party, int size) = 0; // 15

protected:
    ~ISipAgent() = default;
};

extern "C" {
// Fills `agent` and returns non-zero for a caller of this version's major number with a sink.
using CreateSipAgentProc = BOOL (*)(DWORD version, ISipAgent** agent, ISipAgentSink* sink);
}

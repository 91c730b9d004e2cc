// The factory of the SIP user-agent component: an agent for callers built against this version's
// major number with a sink, none for others.

#include "components/Sipvox/SipAgentComponent.h"

extern "C" BOOL CreateSipAgent(DWORD version, ISipAgent** agent, ISipAgentSink* sink) {
    if (agent == nullptr) {
        return FALSE;
    }
    *agent = nullptr;
    if (HIWORD(version) != HIWORD(SIP_AGENT_VERSION) || sink == nullptr) {
        return FALSE;
    }
    *agent = new CSipAgentComponent(sink);
    return TRUE;
}

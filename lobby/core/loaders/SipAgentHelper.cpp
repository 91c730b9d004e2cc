/*
 * Creates the voice agent through the shared loader and turns the factory's success flag and
 * output pointer into an object or null.
 */
#include "lobby/core/loaders/SipAgentHelper.h"

CSipAgentHelper::CSipAgentHelper()
    : CComponentLoader("Sipvox.dll", "CreateSipAgent",
                       [](void* object) { static_cast<ISipAgent*>(object)->Release(); }) {}

CSipAgentHelper::~CSipAgentHelper() {
    Release();
}

BOOL CSipAgentHelper::Create(ISipAgentSink* sink) {
    // A repeated call keeps the present agent with its first sink; the new sink is ignored.
    if (IsLoaded()) {
        return TRUE;
    }
    return Load([sink](FARPROC factory) -> void* {
        ISipAgent* agent = nullptr;
        if (!reinterpret_cast<CreateSipAgentProc>(factory)(SIP_AGENT_VERSION, &agent, sink)) {
            return nullptr;
        }
        return agent;
    });
}

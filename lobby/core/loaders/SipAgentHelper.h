#pragma once
// The voice window's loader of the SIP user-agent component ("Sipvox.dll", factory
// "CreateSipAgent"). Release hands the agent back through its own release, which logs off and waits
// for its thread, before the library is unloaded: no event can reach a window that has gone.

#include "components/Sipvox/SipAgent.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CSipAgentHelper : public CComponentLoader {
public:
    CSipAgentHelper();
    ~CSipAgentHelper() override;

    // Loads the library unless loaded and creates the agent with the sink; FALSE when the
    // library, the export or the object is missing.
    BOOL Create(ISipAgentSink* sink);
    ISipAgent* GetInterface() const { return static_cast<ISipAgent*>(Object()); }
};

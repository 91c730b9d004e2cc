#pragma once
// The voice window's SIP user-agent control: a sizeless child window that holds the agent of the
// outside component (or one a test gives it) and brings the agent's events, which come on the
// agent's own thread, to the window's thread, where its owner hears them.

#include "components/Sipvox/SipAgent.h"
#include "lobby/core/loaders/SipAgentHelper.h"
#include "platform/mfc/Wnd.h"

#include <array>
#include <atomic>
#include <string>

// What the control's owner hears, on the window's thread.
class IVoipAgentEvents {
public:
    virtual void OnAgentState(LONG code, const std::string& text) = 0;
    virtual void OnAgentNotify(LONG kind, const std::array<std::string, 5>& texts,
                               const std::array<LONG, 6>& numbers) = 0;

protected:
    ~IVoipAgentEvents() = default;
};

class CVoipAgentCtrl : public CWnd, private ISipAgentSink {
public:
    CVoipAgentCtrl() = default;
    ~CVoipAgentCtrl() override;

    // The window (text "Wait", no size) and the agent; FALSE when the component cannot be had.
    BOOL CreateAgent(CWnd* parent, UINT id, IVoipAgentEvents* events);
    // A test's agent in place of the component's; it is not released by the control.
    void UseAgent(ISipAgent* agent) { m_pOwnAgent = agent; }
    ISipAgent* GetAgent() const { return m_pOwnAgent != nullptr ? m_pOwnAgent : m_Helper.GetInterface(); }
    // What the agent calls with its events.
    ISipAgentSink* GetSink() { return this; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnAgentState(LONG code, LPCSTR text) override;
    void OnAgentNotify(LONG kind, const char* const texts[5], const LONG numbers[6]) override;

    CSipAgentHelper m_Helper;
    ISipAgent* m_pOwnAgent = nullptr;
    IVoipAgentEvents* m_pEvents = nullptr;
    std::atomic<HWND> m_hTarget{nullptr}; // read by the agent's thread
};

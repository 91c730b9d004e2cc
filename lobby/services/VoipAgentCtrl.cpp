/*
 * Carries the agent's events from the agent's thread to the window's thread. Each sink call copies
 * its arguments into a heap object and posts the pointer to the control's window; WindowProc takes
 * the object back, tells the owner and frees it. Ownership thus travels with the message, and what
 * is still queued when the window goes is freed by FreeQueuedEvents.
 */
#include "lobby/services/VoipAgentCtrl.h"

#include "platform/user/User.h"

#include <memory>

namespace {

// FreeQueuedEvents uses these two ids as the ends of its PeekMessage range, so they must stay
// neighbours.
constexpr UINT WM_AGENT_STATE = WM_APP + 0x51;
constexpr UINT WM_AGENT_NOTIFY = WM_APP + 0x52;

struct AgentState {
    LONG code;
    std::string text;
};

struct AgentNotify {
    LONG kind;
    std::array<std::string, 5> texts;
    std::array<LONG, 6> numbers;
};

// Posts the event to the control's window; an event that cannot be posted is dropped.
template <typename Event> void Post(HWND target, UINT message, std::unique_ptr<Event> event) {
    if (target != nullptr && ::PostMessage(target, message, 0, reinterpret_cast<LPARAM>(event.get()))) {
        // The queued message owns the event from here; after a failed post the unique_ptr still
        // does and frees it.
        event.release();
    }
}

// Frees the events posted to the control's window that it will never read: its window goes.
void FreeQueuedEvents(HWND window) {
    if (window == nullptr) {
        return;
    }
    MSG message{};
    while (::PeekMessage(&message, window, WM_AGENT_STATE, WM_AGENT_NOTIFY, PM_REMOVE)) {
        if (message.message == WM_AGENT_STATE) {
            delete reinterpret_cast<AgentState*>(message.lParam);
        } else {
            delete reinterpret_cast<AgentNotify*>(message.lParam);
        }
    }
}

} // namespace

CVoipAgentCtrl::~CVoipAgentCtrl() {
    // With the target cleared first, Post drops what the agent reports while it is being released.
    m_hTarget = nullptr;
    m_Helper.Release();
    FreeQueuedEvents(m_hWnd);
}

BOOL CVoipAgentCtrl::CreateAgent(CWnd* parent, UINT id, IVoipAgentEvents* events) {
    m_pEvents = events;
    if (m_hWnd == nullptr &&
        !CWnd::Create(AfxRegisterWndClass(0), "Wait", WS_CHILD | WS_VISIBLE, RECT{}, parent, id)) {
        return FALSE;
    }
    // Set before the agent is created, so that events it raises at once already have a window to
    // go to.
    m_hTarget = m_hWnd;
    return m_pOwnAgent != nullptr || m_Helper.Create(this);
}

void CVoipAgentCtrl::OnAgentState(LONG code, LPCSTR text) {
    Post(m_hTarget.load(), WM_AGENT_STATE,
         std::make_unique<AgentState>(AgentState{code, text != nullptr ? text : ""}));
}

void CVoipAgentCtrl::OnAgentNotify(LONG kind, const char* const texts[5], const LONG numbers[6]) {
    auto event = std::make_unique<AgentNotify>();
    event->kind = kind;
    for (int i = 0; i < 5; ++i) {
        event->texts[i] = texts != nullptr && texts[i] != nullptr ? texts[i] : "";
    }
    for (int i = 0; i < 6; ++i) {
        event->numbers[i] = numbers != nullptr ? numbers[i] : 0;
    }
    Post(m_hTarget.load(), WM_AGENT_NOTIFY, std::move(event));
}

LRESULT CVoipAgentCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_AGENT_STATE) {
        // Taking ownership first frees the event also when there is no owner to tell.
        const std::unique_ptr<AgentState> event(reinterpret_cast<AgentState*>(lParam));
        if (m_pEvents != nullptr) {
            m_pEvents->OnAgentState(event->code, event->text);
        }
        return 0;
    }
    if (message == WM_AGENT_NOTIFY) {
        const std::unique_ptr<AgentNotify> event(reinterpret_cast<AgentNotify*>(lParam));
        if (m_pEvents != nullptr) {
            m_pEvents->OnAgentNotify(event->kind, event->texts, event->numbers);
        }
        return 0;
    }
    if (message == WM_DESTROY) {
        m_hTarget = nullptr;
        FreeQueuedEvents(m_hWnd);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

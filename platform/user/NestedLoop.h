#pragma once
// A nested message loop for modal runs (dialogs, message boxes, menus): it gets and dispatches
// messages until ended, so posted messages, sent messages, timers and watched descriptors keep
// flowing inside it.

#include "platform/base/Types.h"
#include "platform/user/MessageQueue.h"

#include <atomic>
#include <functional>

namespace platform::user {

class NestedLoop {
public:
    // Called for each message before it is translated and dispatched; true means it was handled.
    using PreTranslate = std::function<bool(MSG&)>;

    // Runs on the calling thread until End is called, and returns End's result. A WM_QUIT ends the
    // run too (with `quitResult`) and is posted again, so that the outer loop ends as well.
    INT_PTR Run(const PreTranslate& preTranslate = {}, INT_PTR quitResult = -1);
    // Ends the run; callable from a handler inside it or from another thread.
    void End(INT_PTR result);
    bool IsRunning() const { return m_running; }

private:
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_ended{false};
    std::atomic<INT_PTR> m_result{0};
    DWORD m_threadId = 0;
};

} // namespace platform::user

/*
 * Runs a second message loop on the calling thread until End sets a flag or WM_QUIT arrives; the
 * flag is not cleared here, so an End that came before Run makes Run return at once.
 */
#include "platform/user/NestedLoop.h"

#include "platform/base/CurrentThread.h"
#include "platform/user/ThreadQueue.h"

namespace platform::user {

INT_PTR NestedLoop::Run(const PreTranslate& preTranslate, INT_PTR quitResult) {
    auto queue = user::ThreadQueue::Current();
    m_threadId = GetCurrentThreadId();
    m_running = true;
    while (!m_ended) {
        MSG msg{};
        queue->Get(&msg, user::MessageFilter{}, true, true);
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop ends too
            m_result = quitResult;
            break;
        }
        if (preTranslate && preTranslate(msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    m_running = false;
    return m_result;
}

void NestedLoop::End(INT_PTR result) {
    // Stored before the flag, so a loop that sees the flag also sees this result.
    m_result = result;
    m_ended = true;
    if (auto queue = user::ThreadQueue::ForThread(m_threadId)) {
        queue->Wake(); // a loop ended from another thread looks again
    }
}

} // namespace platform::user

#include "platform/user/NestedLoop.h"

#include "platform/base/CurrentThread.h"
#include "platform/user/ThreadQueue.h"

namespace platform {

INT_PTR NestedLoop::Run(const PreTranslate& preTranslate, INT_PTR quitResult) {
    auto queue = user::ThreadQueue::Current();
    threadId_ = GetCurrentThreadId();
    running_ = true;
    while (!ended_) {
        MSG msg{};
        queue->Get(&msg, user::MessageFilter{}, true, true);
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop ends too
            result_ = quitResult;
            break;
        }
        if (preTranslate && preTranslate(msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    running_ = false;
    return result_;
}

void NestedLoop::End(INT_PTR result) {
    result_ = result;
    ended_ = true;
    if (auto queue = user::ThreadQueue::ForThread(threadId_)) {
        queue->Wake(); // a loop ended from another thread looks again
    }
}

} // namespace platform

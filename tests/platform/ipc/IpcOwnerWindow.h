/*
 * Turns the notices posted to a window into a list that a test can count. They wait in the
 * thread's queue until Pump dispatches them to WndProc, which finds the object through a static
 * pointer, stores the code and runs the data handler if one is set. Nothing is recorded while no
 * messages are dispatched, so a test pumps before it counts.
 */
#pragma once
// A window that owns a channel end in a test: it records the channel's notifications, and Pump
// runs the thread's messages until a condition holds or the time is over.

#include "platform/ipc/IpcProtocol.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowApi.h"

#include <functional>
#include <thread>
#include <vector>

namespace test::ipc {

// One at a time: the constructor takes s_pActive over and the destructor clears it.
class CIpcOwnerWindow {
public:
    CIpcOwnerWindow() {
        WNDCLASS wc{};
        wc.lpfnWndProc = WndProc;
        wc.lpszClassName = "IpcTestOwner";
        RegisterClass(&wc);
        m_hWnd = CreateWindow("IpcTestOwner", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        s_pActive = this;
    }
    ~CIpcOwnerWindow() {
        DestroyWindow(m_hWnd);
        s_pActive = nullptr;
    }

    HWND GetHwnd() const { return m_hWnd; }
    std::vector<LPARAM>& Notifications() { return m_Notifications; }
    // The handler of IPC_NOTIFY_DATA, as the owner's code would have one.
    void OnData(std::function<void()> handler) { m_OnData = std::move(handler); }

    // Empties the queue before each look at the condition, and looks at least once even when ms is
    // 0. It must run on the window's own thread.
    bool Pump(const std::function<bool()>& done, int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
            }
            if (done()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    int Count(LPARAM code) const {
        int count = 0;
        for (LPARAM seen : m_Notifications) {
            count += seen == code;
        }
        return count;
    }

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_IPC_NOTIFY && s_pActive != nullptr) {
            s_pActive->m_Notifications.push_back(lParam);
            // The code is stored before the handler runs, so the handler already finds it counted.
            if (lParam == IPC_NOTIFY_DATA && s_pActive->m_OnData) {
                s_pActive->m_OnData();
            }
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    static inline CIpcOwnerWindow* s_pActive = nullptr;
    HWND m_hWnd = nullptr;
    std::vector<LPARAM> m_Notifications;
    std::function<void()> m_OnData;
};

} // namespace test::ipc

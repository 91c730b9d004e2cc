#pragma once
// A stand-in for the frame's main window in the core's tests: it counts the WM_CLOSE it is asked
// for and, once a core is attached, hands it the timers and the channel client's notifications.

#include "frame/core/Quillet.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"

class CTestFrameWindow {
public:
    CTestFrameWindow() {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = "FrameCoreTestWindow";
            return RegisterClass(&wc) != 0;
        }();
        if (registered) {
            m_hWnd =
                CreateWindow("FrameCoreTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        }
        s_pActive = this;
    }
    ~CTestFrameWindow() {
        DestroyWindow(m_hWnd);
        s_pActive = nullptr;
    }
    CTestFrameWindow(const CTestFrameWindow&) = delete;
    CTestFrameWindow& operator=(const CTestFrameWindow&) = delete;

    HWND Hwnd() const { return m_hWnd; }
    void Attach(CQuillet* core) { m_pCore = core; }
    int CloseCount() const { return m_nCloses; }
    void ResetCloseCount() { m_nCloses = 0; }

    // Runs what the thread's queue holds.
    static void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        CTestFrameWindow* self = s_pActive;
        if (self != nullptr && hwnd == self->m_hWnd) {
            if (message == WM_CLOSE) {
                ++self->m_nCloses;
                return 0;
            }
            if (self->m_pCore != nullptr && message == WM_TIMER) {
                self->m_pCore->OnTimer(static_cast<UINT>(wParam));
                return 0;
            }
            if (self->m_pCore != nullptr && message == WM_USER + 293) {
                self->m_pCore->OnLinkEvent(static_cast<int>(lParam));
                return 0;
            }
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    static inline CTestFrameWindow* s_pActive = nullptr;
    HWND m_hWnd = nullptr;
    CQuillet* m_pCore = nullptr;
    int m_nCloses = 0;
};

#pragma once
// A stand-in for the frame's main window in the core's tests, on the tests' own window: it counts
// the WM_CLOSE it is asked for and, once a core is attached, hands it the timers and the channel
// client's notifications.

#include "frame/core/Quillet.h"
#include "tests/support/TestWindow.h"

class CTestFrameWindow {
public:
    CTestFrameWindow() : m_hWnd(test::CreateTestWindow(0, 0, 0, 10, 10)) {
        test::MessageLog::Instance().SetHandler(
            m_hWnd, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                return OnMessage(message, wParam, lParam, result);
            });
    }
    ~CTestFrameWindow() {
        test::MessageLog::Instance().SetHandler(m_hWnd, {});
        DestroyWindow(m_hWnd);
    }
    CTestFrameWindow(const CTestFrameWindow&) = delete;
    CTestFrameWindow& operator=(const CTestFrameWindow&) = delete;

    HWND Hwnd() const { return m_hWnd; }
    void Attach(CQuillet* core) { m_pCore = core; }
    int CloseCount() const { return m_nCloses; }
    void ResetCloseCount() { m_nCloses = 0; }

    // Runs what the thread's queue holds.
    static void Pump() { test::PumpPending(); }

private:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        result = 0;
        if (message == WM_CLOSE) {
            ++m_nCloses;
            return true;
        }
        if (m_pCore != nullptr && message == WM_TIMER) {
            m_pCore->OnTimer(static_cast<UINT>(wParam));
            return true;
        }
        if (m_pCore != nullptr && message == WM_USER + 293) {
            m_pCore->OnLinkEvent(static_cast<int>(lParam));
            return true;
        }
        return false;
    }

    HWND m_hWnd = nullptr;
    CQuillet* m_pCore = nullptr;
    int m_nCloses = 0;
};

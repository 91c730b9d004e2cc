/*
 * Steps through a picture of stacked frames: Run starts a window timer, each tick advances the
 * frame and asks for a repaint, and OnPaint draws that frame without the key colour.
 */
#include "lobby/logon/ProgressStrip.h"

#include "platform/user/User.h"

namespace {
constexpr COLORREF kKey = RGB(255, 0, 255);
}

BOOL CProgressStrip::LoadStrip(LPCSTR path) {
    m_nFrame = 0;
    if (!m_Image.LoadImage(path)) {
        return FALSE;
    }
    if (m_hWnd != nullptr) {
        SetWindowPos(nullptr, 0, 0, m_Image.GetWidth(), m_Image.GetHeight() / FRAME_COUNT,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CProgressStrip::Run() {
    m_nFrame = 0;
    m_bRunning = TRUE;
    // The timer belongs to the window, so before creation just the state is set and nothing moves.
    if (m_hWnd != nullptr) {
        SetTimer(TIMER_ID, m_uPeriod, nullptr);
        Invalidate(FALSE);
    }
}

void CProgressStrip::Halt() {
    m_nFrame = 0;
    m_bRunning = FALSE;
    if (m_hWnd != nullptr) {
        KillTimer(TIMER_ID);
        Invalidate(FALSE);
    }
}

void CProgressStrip::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != TIMER_ID) {
        CStatic::OnTimer(nIDEvent);
        return;
    }
    m_nFrame = (m_nFrame + 1) % FRAME_COUNT;
    Invalidate(FALSE);
}

void CProgressStrip::OnPaint() {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(m_hWnd, &ps);
    if (!m_Image.IsNull()) {
        CDC dc(hdc);
        // With a picture 160 high a frame is 20 high, and frame 3 is read from row 60.
        const int height = m_Image.GetHeight() / FRAME_COUNT;
        m_Image.DrawImageTrans(&dc, kKey, 0, 0, m_Image.GetWidth(), height, 0, m_nFrame * height,
                               m_Image.GetWidth(), height);
    }
    EndPaint(m_hWnd, &ps);
}

BOOL CProgressStrip::OnEraseBkgnd(CDC*) {
    return TRUE;
}

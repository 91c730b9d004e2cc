/*
 * Plays a bitmap strip as an animation. LoadMovie measures the strip, takes the background colour
 * and starts the timer; each tick advances the frame and invalidates, and OnPaint copies that
 * frame to the centre. FreeMovie resets the shared movie state, so painting and ticks also work
 * with nothing loaded.
 */
#include "platform/mfc/FlashPlayerCtrl.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/user/Styles.h"

CFlashPlayerCtrl::~CFlashPlayerCtrl() {
    // Destroyed here because once the base destructor runs, the OnDestroy override can no longer
    // be reached.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    FreeMovie();
}

BOOL CFlashPlayerCtrl::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                              UINT nID) {
    return CWnd::Create(AfxRegisterWndClass(0), lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CFlashPlayerCtrl::LoadMovie(int layer, LPCSTR path) {
    if (layer != 0) {
        return FALSE;
    }
    FreeMovie();
    // Without this, a one-frame movie would inherit the timer of the movie before it.
    KillTimer(kFrameTimer);
    m_hMovie = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    BITMAP info{};
    // A strip narrower than its height holds no whole frame. A 450 by 100 picture passes with 4
    // frames, and the last 50 columns are never shown.
    if (m_hMovie == nullptr || GetObject(m_hMovie, sizeof info, &info) == 0 || info.bmHeight <= 0 ||
        info.bmWidth < info.bmHeight) {
        FreeMovie();
        Invalidate(FALSE);
        return FALSE;
    }
    m_nFrameSize = info.bmHeight;
    m_nFrames = info.bmWidth / info.bmHeight;
    m_nFrame = 0;
    const HDC screen = ::GetDC(nullptr);
    const HDC movie = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(movie, m_hMovie);
    m_crBack = GetPixel(movie, 0, 0);
    SelectObject(movie, old);
    DeleteDC(movie);
    ::ReleaseDC(nullptr, screen);
    if (m_nFrames > 1) {
        SetTimer(kFrameTimer, kFrameMs, nullptr);
    }
    Invalidate(FALSE);
    return TRUE;
}

void CFlashPlayerCtrl::FreeMovie() {
    if (m_hMovie != nullptr) {
        DeleteObject(m_hMovie);
        m_hMovie = nullptr;
    }
    m_nFrames = 0;
    m_nFrame = 0;
    m_nFrameSize = 0;
    m_crBack = RGB(255, 255, 255);
}

void CFlashPlayerCtrl::OnTimer(UINT_PTR nIDEvent) {
    // The zero check also keeps the modulo below from dividing by zero.
    if (nIDEvent != kFrameTimer || m_nFrames == 0) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    m_nFrame = (m_nFrame + 1) % m_nFrames;
    Invalidate(FALSE);
}

BOOL CFlashPlayerCtrl::OnEraseBkgnd(CDC*) {
    // Reports the background as erased; OnPaint fills the whole client area, so erasing first
    // would only flicker.
    return TRUE;
}

void CFlashPlayerCtrl::OnPaint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const HBRUSH back = CreateSolidBrush(m_crBack);
    FillRect(dc, &client, back);
    DeleteObject(back);
    if (m_hMovie != nullptr) {
        const HDC movie = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(movie, m_hMovie);
        // Negative when the control is smaller than a frame, which then shows its middle part.
        const int x = (client.right - m_nFrameSize) / 2;
        const int y = (client.bottom - m_nFrameSize) / 2;
        BitBlt(dc, x, y, m_nFrameSize, m_nFrameSize, movie, static_cast<int>(m_nFrame) * m_nFrameSize, 0,
               SRCCOPY);
        SelectObject(movie, old);
        DeleteDC(movie);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CFlashPlayerCtrl::OnDestroy() {
    KillTimer(kFrameTimer);
    CWnd::OnDestroy();
}

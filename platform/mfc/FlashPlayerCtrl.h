#pragma once
// The movie player control that windows put over a page while it loads. No movie player exists on
// this platform, so the control plays a movie of our own kind: a picture file (a BMP) whose square
// frames lie side by side, shown one after another every 80 ms in the middle of the control over
// the colour of the picture's first pixel. A file that does not load leaves the control a plain
// white area; the rest works the same.

#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/Wnd.h"

class CFlashPlayerCtrl : public CWnd {
public:
    static constexpr UINT_PTR kFrameTimer = 1;
    static constexpr UINT kFrameMs = 80;

    CFlashPlayerCtrl() = default;
    ~CFlashPlayerCtrl() override;

    BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Loads the movie of a layer (only layer 0 plays) and starts it; FALSE when the file is not a
    // movie of ours.
    BOOL LoadMovie(int layer, LPCSTR path);
    // The frames of the movie loaded, 0 without one; the frame on screen, counted from 0.
    long GetTotalFrames() const { return m_nFrames; }
    long GetCurrentFrame() const { return m_nFrame; }
    BOOL IsPlaying() const { return m_nFrames > 1; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    void FreeMovie();

    HBITMAP m_hMovie = nullptr;
    int m_nFrameSize = 0;
    long m_nFrames = 0;
    long m_nFrame = 0;
    COLORREF m_crBack = RGB(255, 255, 255);
};

#pragma once
// An animated strip: a picture of eight frames stacked, shown one at a time with magenta left out,
// moving to the next frame on a window timer of its own. The control takes the picture's width
// and an eighth of its height. Used by the log-on window and the connecting window.

#include "platform/mfc/Static.h"
#include "platform/skin/ImageEx.h"

class CProgressStrip : public CStatic {
public:
    static constexpr int FRAME_COUNT = 8;
    static constexpr UINT_PTR TIMER_ID = 1;

    explicit CProgressStrip(UINT period) : m_uPeriod(period) {}

    // Loads the picture and sizes the control to one frame, without moving it; frame 0. A missing
    // picture leaves the strip blank while it still runs.
    BOOL LoadStrip(LPCSTR path);
    void Run();
    void Halt();
    BOOL IsRunning() const { return m_bRunning; }
    int GetFrame() const { return m_nFrame; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    CImageEx m_Image;
    UINT m_uPeriod;
    int m_nFrame = 0;
    BOOL m_bRunning = FALSE;
};

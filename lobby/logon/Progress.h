#pragma once
// The connecting window's strip: \Common\PROGRESS_BAR.bmp of the skin, a frame every 120 ms from
// the window's creation until it is destroyed. One strip runs at a time.

#include "lobby/logon/ProgressStrip.h"

class CProgress : public CProgressStrip {
public:
    CProgress() : CProgressStrip(120) {}
    ~CProgress() override;
    BOOL Init();
    // Starts the animation unless one runs; 1.
    BOOL StartAnimation();

    // Non-zero while a strip animates.
    static int s_nAnimating;

protected:
    void OnDestroy() override;
};

#pragma once
// The log-on window's progress strip (control 1339): \Common\PROGRESS_BAR.bmp of the skin, a frame
// every 100 ms while a log-on runs.

#include "lobby/logon/ProgressStrip.h"

class CLoginProgress : public CProgressStrip {
public:
    CLoginProgress() : CProgressStrip(100) {}
    void Start() { Run(); }
    void Stop() { Halt(); }
};

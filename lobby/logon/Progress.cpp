/*
 * Lets one strip animate at a time through a shared flag: StartAnimation sets it, and a running
 * strip clears it when its window or the object goes.
 */
#include "lobby/logon/Progress.h"

#include "lobby/core/settings/GlobalSettings.h"

int CProgress::s_nAnimating = 0;

CProgress::~CProgress() {
    if (IsRunning()) {
        s_nAnimating = 0;
    }
}

BOOL CProgress::Init() {
    return LoadStrip(g_GlobalSettings.GetSkinPath("\\Common\\PROGRESS_BAR.bmp"));
}

BOOL CProgress::StartAnimation() {
    if (s_nAnimating == 0) {
        s_nAnimating = 1;
        Run();
    }
    return 1;
}

void CProgress::OnDestroy() {
    if (IsRunning()) {
        Halt();
        s_nAnimating = 0;
    }
    CProgressStrip::OnDestroy();
}

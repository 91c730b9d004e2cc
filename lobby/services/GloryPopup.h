#pragma once
// The glory pop-up of the user lists, shown when the cursor rests on a user's glory badge: the
// lobby's one pop-up of the services (CDlgGloryShow), which each list takes by default.

#include "platform/base/Types.h"

struct tagGloryShowInfo {
    DWORD dwGloryID;
    DWORD dwLevel;      // 0: none
    DWORD dwPointsNeed; // points still needed
    DWORD dwPointsStep; // points of the whole level step
};

class IGloryPopup {
public:
    // Fills the pop-up and shows it with its right edge at `right` and its top at `top` (screen).
    virtual void ShowGlory(const tagGloryShowInfo& glory, int right, int top) = 0;
    // Hides it when it is visible and the cursor is outside it.
    virtual void HideIfMouseOut() = 0;
    virtual BOOL IsVisible() = 0;

protected:
    ~IGloryPopup() = default;
};

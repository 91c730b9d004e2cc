#pragma once
// The frame's application object, the program's start-up above the core and the panel: it builds
// the main window from the command line and hands it the frame's own panel; the message
// loop, which runs until the window is closed or the channel ends the frame, is the framework's.

#include "platform/mfc/WinApp.h"

class CQuilletWndApp : public CWinApp {
public:
    CQuilletWndApp();

    // False when the main window could not be created (every start-up failure).
    BOOL InitInstance() override;
    // A start that failed ends the program with 1.
    int ExitInstance() override;

private:
    bool m_Started = false;
};

#pragma once
// The frame's application: it builds the main window from the command line and runs the message
// loop until the window is closed or the channel ends the frame.

#include "frame/core/MainFrame.h"

#include <memory>
#include <string_view>

class CQuilletWndApp {
public:
    // False when the main window could not be created (every start-up failure).
    bool InitInstance(std::string_view commandLine);
    // The exit code of the program.
    int Run();

private:
    std::unique_ptr<CMainFrame> m_MainFrame;
};

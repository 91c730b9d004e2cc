/*
 * Parses the command line into a main window, then pumps messages until GetMessage yields 0 for
 * WM_QUIT, whose wParam is the exit code.
 */
#include "frame/core/QuilletWndApp.h"

#include "platform/user/KeyboardState.h"
#include "platform/user/MessageQueue.h"

bool CQuilletWndApp::InitInstance(std::string_view commandLine) {
    m_MainFrame = std::make_unique<CMainFrame>(FrameCommandLine::Parse(commandLine));
    return m_MainFrame->Create();
}

int CQuilletWndApp::Run() {
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

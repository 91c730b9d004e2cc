#include "frame/app/QuilletWndApp.h"

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/MainFrame.h"
#include "frame/panels/BuiltInPanel.h"
#include "platform/sys/ProcessCommandLine.h"

#include <memory>
#include <string>

namespace {

constexpr char kRegistryKey[] = "Quillet";

// The words after the program's name, as the frame splits them.
std::string CommandWords() {
    const auto& arguments = platform::CommandLineArguments();
    std::string words;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        words += (i > 1 ? " " : "") + arguments[i];
    }
    return words;
}

} // namespace

CQuilletWndApp::CQuilletWndApp() : CWinApp(frame::kApplicationTitle) {}

BOOL CQuilletWndApp::InitInstance() {
    SetRegistryKey(kRegistryKey);
    frame::LoadServiceSettings();
    // The frame deletes itself with its window; a creation that failed leaves it to us.
    auto* window =
        new frame::CMainFrame(FrameCommandLine::Parse(CommandWords()), std::make_unique<CBuiltInPanel>());
    if (!window->Create()) {
        delete window;
        return FALSE;
    }
    m_pMainWnd = window;
    window->ShowWindow(window->IsShowMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    m_Started = true;
    return TRUE;
}

int CQuilletWndApp::ExitInstance() {
    // The channel's end stops the loop with the main window still up: its windows go now, so that
    // each control and the game's window free what they hold before the program ends.
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr) {
        m_pMainWnd->DestroyWindow();
    }
    const int code = CWinApp::ExitInstance();
    return m_Started ? code : 1;
}

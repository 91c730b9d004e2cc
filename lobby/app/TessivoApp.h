#pragma once
// The lobby's application object: one running lobby at a time, the settings loaded, the socket
// layer started, the command line taken over, and the main window created hidden. The message
// loop and the exit are the framework's.

#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/services/DlgGlobalMessage.h"
#include "platform/mfc/WinApp.h"

#include <string>
#include <vector>

constexpr LPCSTR INSTANCE_MUTEX_NAME = "iVantorio001";

class CTessivoApp : public CWinApp {
public:
    CTessivoApp();
    ~CTessivoApp() override;

    // The words after the program's name; the password word of the game-ID form is overwritten in
    // place once it was read, so that the process's arguments no longer show it.
    void SetWords(int argc, char** argv);
    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL ParseCommandLine();

    // Another lobby's main window: when it shows, it is maximised; a hidden one stays hidden.
    // TRUE when one exists.
    static BOOL SignalRunningLobby();
    // The main window's class (once per process; later calls succeed without registering again).
    static BOOL RegisterMainWindowClass(HINSTANCE instance);

private:
    std::vector<char*> m_words;
    CSettingsComponents m_Components;
    CDlgGlobalMessage m_GlobalMessage;
    HANDLE m_hInstanceMutex = nullptr;
};

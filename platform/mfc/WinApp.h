#pragma once
// The application object: the program's main user-interface thread, with the application's name,
// its command line and the profile SetRegistryKey selects.

#include "platform/mfc/WinThread.h"

#include <string>

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

public:
    // The one application object of the program registers itself here.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName = nullptr;     // the title of message boxes; the program's name by default
    LPCSTR m_pszExeName = nullptr;     // the executable's name without folder
    LPCSTR m_pszRegistryKey = nullptr; // set by SetRegistryKey
    LPCSTR m_pszProfileName = nullptr; // the application's key under the registry key
    LPSTR m_lpCmdLine = nullptr;       // the arguments after the program name, as a Windows command line
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = 1; // SW_SHOWNORMAL

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int Run() override;

    // The profile lives under HKEY_CURRENT_USER\Software\<key>\<application name>.
    void SetRegistryKey(LPCSTR lpszRegistryKey);

    // Sets the command line and the names from the program's arguments.
    void SetArguments(int argc, char** argv);

private:
    std::string m_appName;
    std::string m_exeName;
    std::string m_registryKey;
    std::string m_cmdLine;
};

CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// The program's entry: the application object's InitInstance and Run. A program's main is
// `return AfxWinMain(argc, argv);` with its application object defined at namespace scope.
int AfxWinMain(int argc, char** argv);

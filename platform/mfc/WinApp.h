#pragma once
// The application object: the program's main user-interface thread, with the application's name,
// its command line and the profile SetRegistryKey selects.

#include "platform/base/CString.h"
#include "platform/mfc/WinThread.h"
#include "platform/sys/Registry.h"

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

    // The profile: values under the application's key when SetRegistryKey was called (numbers as
    // REG_DWORD, texts as REG_SZ, each section a sub-key), otherwise in the INI file named by
    // m_pszProfileName ("<program>.INI" in the user data folder unless a path is given).
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    // A null entry deletes the whole section, a null value the entry.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    // The open keys of the profile (the caller closes them); null without SetRegistryKey or when
    // the key cannot be opened or created.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

    // Sets the command line and the names from the program's arguments.
    void SetArguments(int argc, char** argv);

private:
    std::string m_appName;
    std::string m_exeName;
    std::string m_registryKey;
    std::string m_cmdLine;
    std::string m_profileName;

    // The INI file of the profile as a Windows path.
    std::string ProfileFile() const;
    // The section's key, created when `create` is set; null when it cannot be had.
    HKEY OpenSectionKey(LPCSTR lpszSection, bool create);
};

CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// The program's entry: the application object's InitInstance and Run. A program's main is
// `return AfxWinMain(argc, argv);` with its application object defined at namespace scope.
int AfxWinMain(int argc, char** argv);

/*
 * Holds the program's single application object and carries it from start to message loop.
 * AfxWinMain sets the names and command line, then runs InitApplication, InitInstance and Run in
 * that order. The profile methods share one switch: while m_pszRegistryKey is null they use an INI
 * file, afterwards the registry. In registry mode each call opens its section key, does one
 * operation and closes the key again, so no handle is kept between calls.
 */
#include "platform/mfc/WinApp.h"

#include "platform/base/CurrentThread.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"

#include <cstring>
#include <string>

namespace {

// Set by the constructor and cleared by the destructor; it does not own the object.
CWinApp* g_app = nullptr;

// A Windows command line from arguments: each one quoted when it holds a blank or a quote, with
// the backslashes before a quote doubled, as the Windows splitting rules read them back.
std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!line.empty()) {
            line += ' ';
        }
        // An empty argument must take the quoted path: it becomes \"\" and so still counts as an
        // argument when the line is split.
        if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
            line += arg;
            continue;
        }
        line += '"';
        // Backslashes are held back until the next character shows whether they stand before a
        // quote.
        std::size_t backslashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') {
                // Each held backslash is doubled and one more escapes the quote: one backslash
                // before a quote comes out as three, then the quote.
                line.append(backslashes * 2 + 1, '\\');
            } else {
                // Before an ordinary character backslashes are literal, so their number stays the
                // same.
                line.append(backslashes, '\\');
            }
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) {
    if (lpszAppName != nullptr) {
        m_appName = lpszAppName;
        // The public pointer looks into the member string, so the string must not be changed
        // without setting the pointer again. The same holds for the other name pointers.
        m_pszAppName = m_appName.c_str();
    }
    // The application object is defined at namespace scope, not made with new, so the thread code
    // must not delete it.
    m_bAutoDelete = FALSE;
    g_app = this;
}

CWinApp::~CWinApp() {
    // Only the registered object clears the pointer; another one's end leaves it alone.
    if (g_app == this) {
        g_app = nullptr;
    }
}

CWinApp* AfxGetApp() {
    return g_app;
}

// Gives an empty string, not null, when there is no application or no name.
LPCSTR AfxGetAppName() {
    return g_app != nullptr && g_app->m_pszAppName != nullptr ? g_app->m_pszAppName : "";
}

HINSTANCE AfxGetInstanceHandle() {
    return g_app != nullptr ? g_app->m_hInstance : nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

void CWinApp::SetArguments(int argc, char** argv) {
    if (argc > 0 && argv[0] != nullptr) {
        const char* slash = std::strrchr(argv[0], '/');
        // "/opt/tools/demo" gives "demo"; a name without a slash is used whole.
        m_exeName = slash != nullptr ? slash + 1 : argv[0];
        m_pszExeName = m_exeName.c_str();
        // A name given to the constructor wins over the executable's.
        if (m_pszAppName == nullptr) {
            m_appName = m_exeName;
            m_pszAppName = m_appName.c_str();
        }
    }
    m_cmdLine = JoinCommandLine(argc, argv);
    // Points into m_cmdLine and is good until the next SetArguments.
    m_lpCmdLine = m_cmdLine.data();
}

// Any call, even with null, moves the profile to the registry, because the pointer is no longer
// null. The application name is taken over at this moment, so it must be known by then; in
// InitInstance it is, since AfxWinMain calls SetArguments first.
void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    m_registryKey = lpszRegistryKey != nullptr ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey.c_str();
    m_pszProfileName = m_pszAppName;
}

std::string CWinApp::ProfileFile() const {
    std::string name = m_pszProfileName != nullptr ? m_pszProfileName : "";
    if (name.empty()) {
        // Without a profile name, a program called demo gets demo.INI.
        name = std::string(m_pszExeName != nullptr ? m_pszExeName : AfxGetAppName()) + ".INI";
    }
    // A bare file name lives with the user's other settings, not beside the program.
    if (name.find('\\') == std::string::npos) {
        name = platform::UserDataFolder() + "\\" + name;
    }
    return name;
}

HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr || *m_pszRegistryKey == '\0') {
        return nullptr;
    }
    const std::string path = std::string("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName;
    HKEY key = nullptr;
    // Opens the key or creates it if missing, so even a read can leave an empty application key
    // behind.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

HKEY CWinApp::OpenSectionKey(LPCSTR lpszSection, bool create) {
    HKEY app = GetAppRegistryKey();
    if (app == nullptr || lpszSection == nullptr) {
        if (app != nullptr) {
            RegCloseKey(app);
        }
        return nullptr;
    }
    // The section handle stays valid after the application key is closed, so that key is closed on
    // every path and the caller has one handle to close.
    HKEY section = nullptr;
    const LONG result = create ? RegCreateKeyExA(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                 KEY_ALL_ACCESS, nullptr, &section, nullptr)
                               : RegOpenKeyExA(app, lpszSection, 0, KEY_ALL_ACCESS, &section);
    RegCloseKey(app);
    return result == ERROR_SUCCESS ? section : nullptr;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection) {
    return OpenSectionKey(lpszSection, true);
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    if (m_pszRegistryKey == nullptr) {
        return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, ProfileFile().c_str());
    }
    // Reading does not create the section; a missing one gives the default.
    HKEY key = OpenSectionKey(lpszSection, false);
    if (key == nullptr) {
        return static_cast<UINT>(nDefault);
    }
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    const LONG result =
        RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type (a text, say) is not a number of the profile: the default holds.
    return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value)
               ? value
               : static_cast<UINT>(nDefault);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    const char* fallback = lpszDefault != nullptr ? lpszDefault : "";
    if (m_pszRegistryKey == nullptr) {
        // Grow the buffer until the whole value fits (a cut value returns size - 1).
        std::string buffer(256, '\0');
        for (;;) {
            const DWORD got =
                GetPrivateProfileStringA(lpszSection, lpszEntry, fallback, buffer.data(),
                                         static_cast<DWORD>(buffer.size()), ProfileFile().c_str());
            // A cut value returns size - 1, and a cut list of names (null section or entry) size -
            // 2. With 256 bytes, up to 253 is surely whole; 254 or 255 leads to another try with
            // 1024.
            if (got + 2 < buffer.size()) {
                return CString(buffer.data(), static_cast<int>(got));
            }
            buffer.resize(buffer.size() * 4);
        }
    }
    HKEY key = OpenSectionKey(lpszSection, false);
    if (key == nullptr) {
        return CString(fallback);
    }
    DWORD type = 0;
    DWORD size = 0;
    std::string text;
    // The first query fetches only the type and size, so that the buffer can be made to fit.
    LONG result = RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS && type == REG_SZ) {
        // Registry texts may be stored without their final zero. The extra byte, not counted in
        // size, guarantees one: 4 stored bytes get a buffer of 5.
        text.resize(size + 1);
        result =
            RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) {
        return CString(fallback);
    }
    return CString(text.c_str());
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    if (m_pszRegistryKey == nullptr) {
        return WritePrivateProfileStringA(lpszSection, lpszEntry, std::to_string(nValue).c_str(),
                                          ProfileFile().c_str());
    }
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr) {
        return FALSE;
    }
    // -1 is stored as 4294967295; GetProfileInt returns the same bits, which are -1 again as an
    // int.
    const DWORD value = static_cast<DWORD>(nValue);
    const LONG result =
        RegSetValueExA(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    if (m_pszRegistryKey == nullptr) {
        return WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, ProfileFile().c_str());
    }
    if (lpszSection == nullptr) {
        return FALSE;
    }
    if (lpszEntry == nullptr) {
        HKEY app = GetAppRegistryKey();
        if (app == nullptr) {
            return FALSE;
        }
        // RegDeleteKey refuses a key that has sub-keys and reports a missing one as an error; both
        // give FALSE.
        const LONG result = RegDeleteKeyA(app, lpszSection);
        RegCloseKey(app);
        return result == ERROR_SUCCESS;
    }
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr) {
        return FALSE;
    }
    // The size of a REG_SZ value includes its final zero, so "abc" is written as 4 bytes.
    const LONG result = lpszValue == nullptr ? RegDeleteValueA(key, lpszEntry)
                                             : RegSetValueExA(key, lpszEntry, 0, REG_SZ,
                                                              reinterpret_cast<const BYTE*>(lpszValue),
                                                              static_cast<DWORD>(std::strlen(lpszValue) + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

// Returns TRUE, unlike the CWinThread version, so an application that does not override it goes on
// to Run.
BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    // The main thread does not pass through CreateThread, where other threads get their id.
    // PostThreadMessage needs it.
    m_nThreadID = ::GetCurrentThreadId();
    return CWinThread::Run();
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    // -1 is the exit code when no application object was defined.
    if (app == nullptr) {
        return -1;
    }
    app->SetArguments(argc, argv);
    if (!app->InitApplication() || !app->InitInstance()) {
        // A failed start ends the program with ExitInstance's code.
        return app->ExitInstance();
    }
    return app->Run();
}

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

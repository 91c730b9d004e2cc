#include "platform/mfc/WinApp.h"

#include "platform/base/CurrentThread.h"

#include <cstring>

namespace {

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
        if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
            line += arg;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') {
                line.append(backslashes * 2 + 1, '\\');
            } else {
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
        m_pszAppName = m_appName.c_str();
    }
    m_bAutoDelete = FALSE;
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) {
        g_app = nullptr;
    }
}

CWinApp* AfxGetApp() {
    return g_app;
}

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
        m_exeName = slash != nullptr ? slash + 1 : argv[0];
        m_pszExeName = m_exeName.c_str();
        if (m_pszAppName == nullptr) {
            m_appName = m_exeName;
            m_pszAppName = m_appName.c_str();
        }
    }
    m_cmdLine = JoinCommandLine(argc, argv);
    m_lpCmdLine = m_cmdLine.data();
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    m_registryKey = lpszRegistryKey != nullptr ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey.c_str();
    m_pszProfileName = m_pszAppName;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    m_nThreadID = ::GetCurrentThreadId();
    return CWinThread::Run();
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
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

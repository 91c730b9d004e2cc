/*
 * Starts the lobby as a chain of steps in which a failed one ends the start: instance check,
 * settings, sockets, command line, window class, main window. The application object lends its
 * components and notice toast to the global settings, so ExitInstance destroys the windows first
 * and then takes both pointers back. SetWords has to run before InitInstance, or the lobby starts
 * as if it had no arguments.
 */
#include "lobby/app/TessivoApp.h"

#include "lobby/app/AutoLogonHandOver.h"
#include "lobby/app/LobbyCommandLine.h"
#include "lobby/app/LobbyResources.h"
#include "lobby/app/MainFrame.h"
#include "lobby/core/crash/CrashReport.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/loaders/DumvexLoader.h"
#include "lobby/core/settings/CommandLineValues.h"
#include "lobby/logon/GlobalFindResult.h"
#include "lobby/services/DlgGloryShow.h"
#include "lobby/services/DlgMsgSystem.h"
#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/base/SecretWipe.h"
#include "platform/mfc/MessageBox.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Synch.h"
#include "platform/user/User.h"

#include <cstring>

CTessivoApp::CTessivoApp() : CWinApp("Tessivo") {}

// A named mutex exists while a handle to it is open, so this handle is kept for the object's whole
// life and a second start keeps finding the name until here.
CTessivoApp::~CTessivoApp() {
    if (m_hInstanceMutex != nullptr) {
        CloseHandle(m_hInstanceMutex);
    }
}

// Skips the program's name; with argc 0 the list is empty. The pointers themselves are kept, not
// copies, because ParseCommandLine overwrites the password in the process's own words.
void CTessivoApp::SetWords(int argc, char** argv) {
    m_words.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

BOOL CTessivoApp::SignalRunningLobby() {
    HWND other = FindWindow(MAIN_WINDOW_CLASS, nullptr);
    if (other == nullptr) {
        return FALSE;
    }
    if (IsWindowVisible(other)) {
        ShowWindow(other, SW_SHOWMAXIMIZED);
    }
    return TRUE;
}

BOOL CTessivoApp::InitInstance() {
    RegisterLobbyResources();
    m_hInstanceMutex = CreateMutex(nullptr, TRUE, INSTANCE_MUTEX_NAME);
    // CreateMutex also succeeds when the name exists already; only the last error tells, so it is
    // read before another call can change it.
    const bool mutexExisted = GetLastError() == ERROR_ALREADY_EXISTS;
    // The window search runs first so that a visible lobby is maximised; the mutex then catches a
    // lobby that has started but has no window yet.
    if (SignalRunningLobby() || mutexExisted) {
        return FALSE;
    }
    // The crash-dump component was loaded before the application started, when it is there.
    if (g_pDumvex != nullptr) {
        g_pDumvex->Install(&lobby::g_CrashReport);
    }

    // There is no OLE layer on this platform to start: the web-browser control is the platform's own.
    SetRegistryKey("Mossgate");

    g_GlobalSettings.SetComponents(&m_Components);
    g_GlobalSettings.SetNoticeToast(&m_GlobalMessage);
    if (!g_GlobalSettings.Load()) {
        AfxMessageBox(IDS_RESOURCE_FAILED, MB_ICONERROR);
        return FALSE;
    }
    if (!CSocketLine::StartSockets()) {
        AfxMessageBox(IDS_SOCKET_FAILED, MB_ICONERROR);
        return FALSE;
    }
    if (!ParseCommandLine() || !RegisterMainWindowClass(m_hInstance)) {
        return FALSE;
    }

    auto* frame = static_cast<lobby::CMainFrame*>(RUNTIME_CLASS(lobby::CMainFrame)->CreateObject());
    // Set before CreateEx, which sends the window its first messages before it returns.
    m_pMainWnd = frame;
    if (!frame->CreateEx(0, MAIN_WINDOW_CLASS, "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr, nullptr)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

int CTessivoApp::ExitInstance() {
    g_GlobalSettings.DestroyMessageWindows();
    if (MsgSystem().GetSafeHwnd() != nullptr) {
        MsgSystem().DestroyWindow();
    }
    if (CDlgGloryShow::Instance().GetSafeHwnd() != nullptr) {
        CDlgGloryShow::Instance().DestroyWindow();
    }
    if (GlobalFindResult().GetSafeHwnd() != nullptr) {
        GlobalFindResult().DestroyWindow();
    }
    g_GlobalSettings.SetNoticeToast(nullptr);
    g_GlobalSettings.SetComponents(nullptr);
    return CWinApp::ExitInstance();
}

BOOL CTessivoApp::RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASS existing{};
    if (GetClassInfo(instance, MAIN_WINDOW_CLASS, &existing)) {
        return TRUE;
    }
    // The framework's own procedure, so that the main window's object sees its first messages.
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS; // a double click on the caption maximises
    wc.lpfnWndProc = &AfxWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = MAIN_WINDOW_CLASS;
    return RegisterClass(&wc) != 0 ? TRUE : FALSE;
}

// FALSE ends the start without a message. The words are wiped as soon as they are parsed, so
// everything below reads from the parsed record.
BOOL CTessivoApp::ParseCommandLine() {
    std::vector<std::string> words(m_words.begin(), m_words.end());
    tagLobbyCommandLine parsed;
    int passwordWord = -1;
    ParseLobbyCommandLine(words, parsed, passwordWord);
    if (passwordWord >= 0) {
        platform::WipeSecret(words[static_cast<std::size_t>(passwordWord)]);
        char* original = m_words[static_cast<std::size_t>(passwordWord)];
        // Overwrites exactly the password's length and leaves the terminator, so the argument
        // stays a valid string: "abc" becomes "000".
        std::memset(original, '0', std::strlen(original));
    }
    for (std::string& word : words) {
        platform::WipeSecret(word);
    }
    if (parsed.bOnlyWhenAlone && FindWindow(MAIN_WINDOW_CLASS, nullptr) != nullptr) {
        return FALSE;
    }
    if (parsed.bHasTicket) {
        platform::CopyGbk(g_szLogonTicket, parsed.szTicket);
    }
    if (parsed.bHasKind) {
        g_nAutoEnterKind = parsed.nKind;
    }
    for (const std::string& name : parsed.handOverNames) {
        TakeAutoLogon(name.c_str(), g_GlobalSettings);
    }
    if (parsed.bHasGameLogon) {
        g_dwCmdGameID = parsed.dwGameID;
        std::memcpy(g_szCmdPassword, parsed.szPassword, sizeof(g_szCmdPassword));
        platform::WipeSecret(parsed.szPassword, sizeof(parsed.szPassword));
        g_nAutoEnterServer = parsed.nServer;
        g_wAutoEnterTable = parsed.wTable;
    }
    return TRUE;
}

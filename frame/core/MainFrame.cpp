#include "frame/core/MainFrame.h"

#include "frame/base/ComponentContextHolder.h"
#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/FrameResources.h"
#include "frame/core/FrameWindowPlacement.h"
#include "frame/core/GameModuleLoader.h"
#include "frame/core/RightViewInfo.h"
#include "frame/crash/CrashReport.h"
#include "lobby/core/loaders/DumvexLoader.h"
#include "platform/gdi/GdiImages.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/Folders.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Styles.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowProc.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <utility>

namespace frame {

namespace {

constexpr char kCreateWindowFailed[] = "创建游戏窗口失败!请重新下载并安装该游戏!";
constexpr char kNoStandalone[] = "对不起,本游戏不支持单机版,请从大厅进入游戏!";

// The channel client's notification: lParam 2 the channel closed, 3 a packet waits.
constexpr UINT WM_LINK_EVENT = WM_USER + 293;

// WM_SETICON's kinds.
constexpr WPARAM kIconSmall = 0;
constexpr WPARAM kIconBig = 1;

} // namespace

CMainFrame::CMainFrame(FrameCommandLine commandLine, std::unique_ptr<IBuiltInPanel> panel)
    : m_CommandLine(std::move(commandLine)), m_Panel(std::move(panel)) {
    m_Dialog.SetPanel(m_Panel.get());
}

BOOL CMainFrame::Create() {
    static const bool registered = [] {
        // The framework's own procedure, so that the object sees the window's first messages.
        WNDCLASS wc{};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // What the game window and the panels leave uncovered (the strips a maximised frame shows
        // beyond them) is painted in the face colour, not left as whatever the surface held.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kClassName;
        return RegisterClass(&wc) != 0;
    }();
    if (!registered) {
        return FALSE;
    }
    m_Creating = true;
    const BOOL created = CFrameWnd::Create(kClassName, kClassName, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE);
    m_Creating = false;
    return created;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) {
        return FALSE;
    }
    // The window is as large as a maximised one less its frame, but never wider or taller than the
    // work area less that frame on each side: restored, it shows as a window of its own, whole on
    // the screen, rather than as the maximised one again.
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int frameX =
        GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
    const int frameY = GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYDLGFRAME);
    cs.x = 0;
    cs.y = 0;
    cs.cx = std::min<int>(GetSystemMetrics(SM_CXMAXIMIZED) - frameX, work.right - work.left - 2 * frameX);
    cs.cy = std::min<int>(GetSystemMetrics(SM_CYMAXIMIZED) - frameY, work.bottom - work.top - 2 * frameY);
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    return OnCreateClient() ? 0 : -1;
}

void CMainFrame::OnSetFocus(CWnd*) {}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    m_Core.OnTimer(static_cast<UINT>(nIDEvent));
}

LRESULT CMainFrame::OnLinkEvent(WPARAM, LPARAM lParam) {
    if (IsWindow()) {
        m_Core.OnLinkEvent(static_cast<int>(lParam));
    }
    return 0;
}

LRESULT CMainFrame::OnSetText(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (m_Dialog.m_hWnd != nullptr) {
        CRect client;
        m_Dialog.GetClientRect(&client);
        client.bottom = m_Dialog.TitleHeight();
        m_Dialog.InvalidateRect(&client, FALSE);
    }
    return result;
}

LRESULT CMainFrame::OnMciNotify(WPARAM wParam, LPARAM lParam) {
    m_Core.Sound().OnMusicNotify(wParam, lParam);
    return 0;
}

void CMainFrame::OnDestroy() {
    CFrameWnd::OnDestroy();
    // The icons from "icon.ico" are the window's own; the title bar stops drawing the small one.
    m_Dialog.SetSmallIcon(nullptr);
    for (HICON* icon : {&m_hBigIcon, &m_hSmallIcon}) {
        if (*icon != nullptr) {
            DestroyIcon(*icon);
            *icon = nullptr;
        }
    }
    // The frame ends with its main window, also where no application object runs the loop.
    PostQuitMessage(0);
}

void CMainFrame::PostNcDestroy() {
    if (!m_Creating) {
        CFrameWnd::PostNcDestroy();
    }
}

bool CMainFrame::OnCreateClient() {
    // A crash from here on is reported, when the crash-dump component is there.
    if (g_pDumvex != nullptr) {
        frame::g_CrashReport.SetFolder(platform::UserDataFolder());
        g_pDumvex->Install(&frame::g_CrashReport);
    }
    frame::CGameModuleLoader loader(m_hWnd);
    m_Module = loader.LoadGameModule(m_CommandLine);
    if (m_Module == nullptr) {
        return false;
    }
    // Cleared whole first: the reset leaves the panel width and the module's own bytes alone, and
    // a module that does not fill them must not hand the frame what the stack held.
    tagGameInfo info{};
    info.Reset();
    IModuleGameView* view = nullptr;
    if (!loader.CreateGameView(m_Module, &m_Core, &view, &info, m_CommandLine)) {
        return false;
    }
    m_Dialog.SetGameInfo(&info);
    if (!m_Core.Init(view, &info, m_hWnd, m_CommandLine.moduleName.c_str())) {
        return false;
    }
    PlaceWindow(m_Core.GameInfo());
    g_RightViewInfo.Load((frame::StartValues().gameFolder + "\\RightView.ini").c_str(),
                         GetSystemMetrics(SM_CXMAXIMIZED) >= 1000);
    // The frame dialog draws its own title bar.
    LONG style = ::GetWindowLong(m_hWnd, GWL_STYLE) & ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME);
    if (m_NoMaximise) {
        style &= ~static_cast<LONG>(WS_MAXIMIZEBOX);
    }
    ::SetWindowLong(m_hWnd, GWL_STYLE, style);
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE,
                    ::GetWindowLong(m_hWnd, GWL_EXSTYLE) &
                        ~static_cast<LONG>(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
    // The client area now takes the whole window: recompute it and paint the part the frame held.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    frame::RegisterFrameResources(platform::ProgramFolder());
    m_Dialog.SetCore(&m_Core);
    m_Dialog.SetGameView(view);
    if (!m_Dialog.Create(this)) {
        return false;
    }
    m_Core.SetDialogWindow(m_Dialog.GetSafeHwnd());
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_Dialog.MoveWindow(0, 0, client.right, client.bottom, TRUE);
    m_Dialog.ShowWindow(SW_SHOW);

    if (!view->vtbl->CreateGameWindow(view, &m_GameWindow, m_Dialog.GetGameAreaWindow(),
                                      g_ComponentContext.GetInterface()) ||
        m_GameWindow == nullptr) {
        frame::ShowMessageBox(m_hWnd, kCreateWindowFailed, frame::kApplicationTitle, frame::BoxKind::Error);
        return false;
    }
    m_Dialog.SetGameWindow(m_GameWindow, TRUE);
    m_Core.SetGameWindow(m_GameWindow);
    ::SetWindowText(m_hWnd, m_Core.GameInfo().windowTitle);
    LoadIcons();
    m_Dialog.AttachRightView();

    bool connected = m_Core.Connect(m_CommandLine.channelName.c_str(), m_hWnd);
    if (connected) {
        m_Dialog.AttachSeatAvatars();
    }
    ::SendMessage(m_GameWindow, WM_GAME_WINDOW_HOSTED, 0, 0);
    if (!connected && !view->vtbl->SupportsStandalone(view)) {
        frame::ShowMessageBox(m_hWnd, kNoStandalone, frame::kApplicationTitle, frame::BoxKind::Information);
        return true;
    }
    view->vtbl->OnFrameEvent(view, kFrameEventStarted, 0, 0);
    return true;
}

void CMainFrame::LoadIcons() {
    const std::string file = frame::StartValues().gameFolder + "\\icon.ico";
    m_hBigIcon = static_cast<HICON>(LoadImage(nullptr, file.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    m_hSmallIcon = static_cast<HICON>(LoadImage(nullptr, file.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    if (m_hBigIcon != nullptr) {
        ::SendMessage(m_hWnd, WM_SETICON, kIconBig, reinterpret_cast<LPARAM>(m_hBigIcon));
    }
    if (m_hSmallIcon != nullptr) {
        ::SendMessage(m_hWnd, WM_SETICON, kIconSmall, reinterpret_cast<LPARAM>(m_hSmallIcon));
    }
    m_Dialog.SetSmallIcon(m_hSmallIcon);
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // The dialog fills the window; the game window follows the game area inside it.
    if (m_Dialog.GetSafeHwnd() != nullptr && ::IsWindow(m_Dialog.GetSafeHwnd())) {
        m_Dialog.MoveWindow(0, 0, cx, cy, TRUE);
    }
}

void CMainFrame::PlaceWindow(const tagGameInfo& info) {
    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    const frame::FrameWindowPlacement placement = frame::PlaceFrameWindow(
        info.window, info.gameKind, info.moduleShortName, GetSystemMetrics(SM_CXMAXIMIZED), workArea);
    if (placement.fixedSize) {
        m_ShowMaximized = 0;
        const RECT& rect = placement.rect;
        ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    }
    // Only a game drawn for one size holds the window to it; any other frame can be restored to a
    // window smaller than the work area and sized by hand.
    m_TrackSize = placement.fixedSize ? placement.trackSize : SIZE{};
    m_NoMaximise = placement.noMaximise;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    if (lpMMI != nullptr && m_TrackSize.cx > 0) { // placed
        lpMMI->ptMinTrackSize = {m_TrackSize.cx, m_TrackSize.cy};
        lpMMI->ptMaxTrackSize = {m_TrackSize.cx, m_TrackSize.cy};
    }
    CFrameWnd::OnGetMinMaxInfo(lpMMI);
}

void CMainFrame::OnClose() {
    // A start-up failure asks for the close while the window is still being created: the
    // creation fails on its own, and the object stays its owner's.
    if (m_Creating) {
        return;
    }
    if (!m_Core.CanClose()) {
        return;
    }
    m_Core.KillAllGameTimers();
    m_Core.CloseLink();
    CFrameWnd::OnClose();
}

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_WM_GETMINMAXINFO()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SIZE()
ON_MESSAGE(WM_LINK_EVENT, &CMainFrame::OnLinkEvent)
ON_MESSAGE(MM_MCINOTIFY, &CMainFrame::OnMciNotify)
ON_MESSAGE(WM_SETTEXT, &CMainFrame::OnSetText)
END_MESSAGE_MAP()

} // namespace frame

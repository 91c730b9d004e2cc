#include "frame/core/MainFrame.h"

#include "frame/core/FrameMessageBox.h"
#include "frame/core/FrameWindowPlacement.h"
#include "frame/core/GameModuleLoader.h"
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

#include <utility>

namespace {

constexpr char kCreateWindowFailed[] = "创建游戏窗口失败!请重新下载并安装该游戏!";
constexpr char kNoStandalone[] = "对不起,本游戏不支持单机版,请从大厅进入游戏!";

// The channel client's notification: lParam 2 the channel closed, 3 a packet waits.
constexpr UINT WM_LINK_EVENT = WM_USER + 293;

} // namespace

CMainFrame::CMainFrame(FrameCommandLine commandLine) : m_CommandLine(std::move(commandLine)) {}

bool CMainFrame::Create() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = WindowProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return RegisterClass(&wc) != 0;
    }();
    if (!registered) {
        return false;
    }
    // The window is as large as a maximised one less its frame.
    int width = GetSystemMetrics(SM_CXMAXIMIZED) - GetSystemMetrics(SM_CXEDGE) -
                GetSystemMetrics(SM_CXDLGFRAME) - GetSystemMetrics(SM_CXBORDER);
    int height =
        GetSystemMetrics(SM_CYMAXIMIZED) - GetSystemMetrics(SM_CYEDGE) - GetSystemMetrics(SM_CYDLGFRAME);
    m_Creating = true;
    HWND window = CreateWindowEx(0, kClassName, kClassName, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0, 0, width,
                                 height, nullptr, nullptr, nullptr, this);
    m_Creating = false;
    if (window == nullptr) {
        m_Window = nullptr;
        return false;
    }
    ShowWindow(m_Window, m_ShowMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    return true;
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* frame = reinterpret_cast<CMainFrame*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        frame = static_cast<CMainFrame*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        frame->m_Window = hwnd;
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    }
    if (frame == nullptr) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return frame->OnMessage(message, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreateClient() ? 0 : -1;
    case WM_SETFOCUS:
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case WM_TIMER:
        m_Core.OnTimer(static_cast<UINT>(wParam));
        return 0;
    case WM_LINK_EVENT:
        m_Core.OnLinkEvent(static_cast<int>(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_Window, message, wParam, lParam);
}

bool CMainFrame::OnCreateClient() {
    frame::CGameModuleLoader loader(m_Window);
    m_Module = loader.LoadGameModule(m_CommandLine);
    if (m_Module == nullptr) {
        return false;
    }
    tagGameInfo info;
    info.Reset();
    IModuleGameView* view = nullptr;
    if (!loader.CreateGameView(m_Module, &m_Core, &view, &info, m_CommandLine)) {
        return false;
    }
    if (!m_Core.Init(view, &info, m_Window, m_CommandLine.moduleName.c_str())) {
        return false;
    }
    PlaceWindow(m_Core.GameInfo());
    // A game with a panel of its own hands it over itself.
    if (info.panelMode != kPanelModeOwn &&
        m_Panel.vtbl->Initialize(&m_Panel, &m_Core, nullptr, 0, m_Core.ChairCount())) {
        m_Core.SetRightView(&m_Panel);
    }
    // The frame dialog draws its own title bar.
    LONG style = GetWindowLong(m_Window, GWL_STYLE) & ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME);
    if (info.window.fixedSize) {
        style &= ~static_cast<LONG>(WS_MAXIMIZEBOX);
    }
    SetWindowLong(m_Window, GWL_STYLE, style);

    // Until the frame dialog hosts it, the game window is a child of the main window.
    if (!view->vtbl->CreateGameWindow(view, &m_GameWindow, m_Window, nullptr) || m_GameWindow == nullptr) {
        frame::ShowMessageBox(m_Window, kCreateWindowFailed, frame::kApplicationTitle, frame::BoxKind::Error);
        return false;
    }
    m_Core.SetGameWindow(m_GameWindow);
    SetWindowText(m_Window, m_Core.GameInfo().windowTitle);

    bool connected = m_Core.Connect(m_CommandLine.channelName.c_str(), m_Window);
    SendMessage(m_GameWindow, WM_GAME_WINDOW_HOSTED, 0, 0);
    if (!connected && !view->vtbl->SupportsStandalone(view)) {
        frame::ShowMessageBox(m_Window, kNoStandalone, frame::kApplicationTitle, frame::BoxKind::Information);
        return true;
    }
    view->vtbl->OnFrameEvent(view, kFrameEventStarted, 0, 0);
    return true;
}

void CMainFrame::PlaceWindow(const tagGameInfo& info) {
    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    const frame::FrameWindowPlacement placement = frame::PlaceFrameWindow(
        info.window, info.gameKind, info.moduleShortName, GetSystemMetrics(SM_CXMAXIMIZED), workArea);
    if (placement.fixedSize) {
        m_ShowMaximized = 0;
        const RECT& rect = placement.rect;
        MoveWindow(m_Window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    }
    m_TrackSize = placement.trackSize;
    m_FixedSize = placement.fixedSize;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) const {
    if (info == nullptr || m_TrackSize.cx <= 0) {
        return; // not placed yet
    }
    info->ptMinTrackSize = {m_TrackSize.cx, m_TrackSize.cy};
    if (m_FixedSize) {
        info->ptMaxTrackSize = {m_TrackSize.cx, m_TrackSize.cy};
    }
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
    DestroyWindow(m_Window);
}

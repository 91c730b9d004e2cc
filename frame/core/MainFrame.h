#pragma once
// The frame's main window: its creation runs the whole start-up (command line, game module, game
// view, core, game window, channel), and afterwards it routes its messages to the core.

#include "frame/core/BuiltInPanel.h"
#include "frame/core/FrameCommandLine.h"
#include "frame/core/Quillet.h"
#include "platform/user/WindowApi.h"

class CMainFrame {
public:
    static constexpr char kClassName[] = "Quillet_CMainFrame";

    explicit CMainFrame(FrameCommandLine commandLine);
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Registers the class once and creates the window; false when start-up failed. The object is
    // the caller's: no message, not even a WM_CLOSE during creation, frees it.
    bool Create();
    HWND Window() const { return m_Window; }
    int IsShowMaximized() const { return m_ShowMaximized; }
    CQuillet& Core() { return m_Core; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The start-up road; false makes the creation fail.
    bool OnCreateClient();
    void OnClose();
    // The window's place and track size from the game's window record.
    void PlaceWindow(const tagGameInfo& info);
    void OnGetMinMaxInfo(MINMAXINFO* info) const;

    FrameCommandLine m_CommandLine;
    HWND m_Window = nullptr;
    bool m_Creating = false;
    int m_ShowMaximized = 1;
    SIZE m_TrackSize{};
    bool m_FixedSize = false;
    // The frame's own panel, until the frame dialog hosts the real one.
    CBuiltInPanel m_Panel;
    CQuillet m_Core;
    HMODULE m_Module = nullptr;
    HWND m_GameWindow = nullptr;
};

#pragma once
// The frame's main window: its creation runs the whole start-up (command line, game module, game
// view, core, game window, channel), and afterwards its message map routes the window's messages
// to the core.

#include "frame/core/BuiltInPanel.h"
#include "frame/core/FrameCommandLine.h"
#include "frame/core/Quillet.h"
#include "platform/mfc/FrameWnd.h"

class CMainFrame : public CFrameWnd {
public:
    static constexpr char kClassName[] = "Quillet_CMainFrame";

    explicit CMainFrame(FrameCommandLine commandLine);

    // Registers the class once and creates the window; false when start-up failed. An object
    // whose window was created deletes itself with it, as frames do; one whose creation failed
    // stays its creator's.
    BOOL Create();
    HWND Window() const { return m_hWnd; }
    int IsShowMaximized() const { return m_ShowMaximized; }
    CQuillet& Core() { return m_Core; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT OnLinkEvent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

protected:
    void PostNcDestroy() override;

private:
    // The start-up road; false makes the creation fail.
    bool OnCreateClient();
    // The window's place and track size from the game's window record.
    void PlaceWindow(const tagGameInfo& info);

    FrameCommandLine m_CommandLine;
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

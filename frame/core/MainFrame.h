#pragma once
// The frame's main window: its creation runs the whole start-up (command line, game module, game
// view, core, game window, channel), and afterwards its message map routes the window's messages
// to the core. The built-in panel comes from the start-up, which stands above both.

#include "frame/base/BuiltInPanel.h"
#include "frame/core/FrameCommandLine.h"
#include "frame/core/Quillet.h"
#include "frame/core/QuilletDlg.h"
#include "platform/mfc/FrameWnd.h"

#include <memory>

namespace frame {

class CMainFrame : public CFrameWnd {
public:
    static constexpr char kClassName[] = "Quillet_CMainFrame";

    // `panel`: the frame's own right-hand panel for a game that does not bring one; may be null.
    CMainFrame(FrameCommandLine commandLine, std::unique_ptr<IBuiltInPanel> panel);

    // Registers the class once and creates the window; false when start-up failed. An object
    // whose window was created deletes itself with it, as frames do; one whose creation failed
    // stays its creator's.
    BOOL Create();
    HWND Window() const { return m_hWnd; }
    int IsShowMaximized() const { return m_ShowMaximized; }
    CQuillet& Core() { return m_Core; }
    CQuilletDlg& Dialog() { return m_Dialog; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnLinkEvent(WPARAM wParam, LPARAM lParam);
    // A piece of music ended or failed: its player hears of it.
    LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);
    // The window has no caption of its own: the dialog's title bar draws the new text.
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

protected:
    void PostNcDestroy() override;

private:
    // The start-up road; false makes the creation fail.
    bool OnCreateClient();
    // The window's place and track size from the game's window record.
    void PlaceWindow(const tagGameInfo& info);
    // The game's icons from "icon.ico" of the game folder, for the window and the title bar.
    void LoadIcons();

    FrameCommandLine m_CommandLine;
    bool m_Creating = false;
    int m_ShowMaximized = 1;
    SIZE m_TrackSize{};
    bool m_NoMaximise = false;
    // Before the dialog, which hosts it: it goes after the dialog.
    std::unique_ptr<IBuiltInPanel> m_Panel;
    CQuilletDlg m_Dialog;
    CQuillet m_Core;
    HMODULE m_Module = nullptr;
    HWND m_GameWindow = nullptr;
    HICON m_hBigIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
};

} // namespace frame

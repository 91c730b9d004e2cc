#pragma once
// The frame's main dialog, a child filling the main window: the skinned title bar with the window
// buttons, the frame's own buttons and the table's message board, the game area on the left, the
// foldable splitter and the built-in right-hand panel on the right (or a game's own panel, which
// the game places itself). The built-in panel comes from whoever makes the dialog: the core sees it
// only as IBuiltInPanel and its IRightView.

#include "frame/base/BuiltInPanel.h"
#include "frame/base/GameInfo.h"
#include "frame/core/GameStatic.h"
#include "frame/widgets/ToolTip.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/Image.h"
#include "platform/skin/RgnButton.h"
#include "platform/skin/SkinSplitter.h"

#include <string>
#include <string_view>

class CQuillet;
struct IModuleGameView;

class CQuilletDlg : public CDialog, public ISplitterCallBack {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr UINT WM_REFRESH_BUTTONS = 0x0400 + 101;
    static constexpr UINT WM_SHOW_NOTICE = 0x0400 + 102;
    static constexpr UINT kBoardTimer = 1;
    static constexpr int kInitialTitleHeight = 25;
    // The least room kept right of the title's split point and the props and member buttons.
    static constexpr int kPanelRoom = 280;

    CQuilletDlg();
    ~CQuilletDlg() override;

    void SetGameInfo(const tagGameInfo* info);
    // The built-in panel, kept by the caller until the dialog is gone; without one a game with
    // panel mode 0 shows none.
    void SetPanel(IBuiltInPanel* panel) { m_pPanel = panel; }
    void SetCore(CQuillet* core) { m_pCore = core; }
    void SetGameView(IModuleGameView* view) { m_pView = view; }
    BOOL Create(CWnd* parent);
    HWND GetGameAreaWindow() const { return m_GameArea.GetSafeHwnd(); }
    void SetGameWindow(HWND window, BOOL show);
    void SetSmallIcon(HICON icon);
    // Lets the built-in panel fill its chat input, or tells the core there is none.
    void AttachRightView();
    // One seat avatar per chair of the game, handed to the game and then to the panel with the
    // window the game shows it in (QuilletDlgSeats.cpp).
    void AttachSeatAvatars();
    CSkinSplitter& Splitter() { return m_Splitter; }
    int TitleHeight() const { return m_nTitleHeight; }
    BOOL IsCollapsed() const { return m_bCollapsed; }
    bool IsBoardShown() const { return m_bBoardShown != 0; }
    int BoardMinutes() const { return m_nBoardMinutes; }
    const char* BoardName() const { return m_szBoardName; }

    // Where the splitter goes for a client area W x H: its drag limits, its rectangle, the x it
    // comes back to when unfolded, and the game's (possibly forced) collapsible flag.
    struct Split {
        int lower = 0;
        int upper = 0;
        RECT bar{};
        int savedX = 0;
        int collapsible = 0;
    };
    static Split ComputeSplit(int W, int H, int titleHeight, const tagGameInfo& info, bool collapsed,
                              bool smallScreen);
    // The panes beside a bar: the panel right of it, the game area left of it, and the title's
    // split point (the bar's right edge, at most W - 280).
    struct Panes {
        RECT panel{};
        RECT game{};
        int splitX = 0;
        RECT leaveMessage{};
        RECT props{};
        RECT member{};
    };
    static Panes ComputePanes(int W, const RECT& bar, int titleHeight);
    // The poster's name as the title bar shows it: at most 15 bytes, a longer one ends in ".."
    // (or "." after a double-byte character that ends at byte 13).
    static std::string ShortBoardName(std::string_view name);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnSplitterButton(CSkinSplitter* bar, CRgnButton* button) override;
    void OnSplitterMove(CSkinSplitter* bar, int controlId, int x, int y) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

private:
    void LayOutTitleButtons(int W);
    void LayOutPanes();
    void RefreshButtons();
    void ShowNotice();
    // The title bar's leave-message button (QuilletLeaveMessage.cpp).
    void OnLeaveMessage();
    void PaintTitle(HDC dc, int W, int H);
    bool HasBuiltInPanel() const;
    // The built-in panel's window, null without one.
    HWND PanelWindow() const;
    void TellCollapsed();
    void HideForKind66();

    CRgnButton m_TitleButtons[12];
    CStatic m_Unused;
    CGameStatic m_GameArea;
    CSkinSplitter m_Splitter;
    HICON m_hSmallIcon = nullptr;
    BOOL m_bCollapsed = FALSE;
    int m_nSavedSplitterX = 0;
    IBuiltInPanel* m_pPanel = nullptr;
    int m_nTitleHeight = kInitialTitleHeight;
    tagGameInfo m_GameInfo{};
    IModuleGameView* m_pView = nullptr;
    CQuillet* m_pCore = nullptr;
    HWND m_hGameWindow = nullptr;
    CImage m_TitleLeft;
    CImage m_TitleMiddle;
    CImage m_TitleRight;
    CImage m_StripLeft;
    CImage m_StripMiddle;
    CImage m_StripRight;
    HFONT m_hTitleFont = nullptr;
    GToolTip m_ToolTip;
    int m_bBoardShown = 0;
    int m_nBoardMinutes = 0;
    char m_szBoardPhrase[64] = {};
    char m_szBoardName[37] = {};
    std::string m_strBoardPoster;
    bool m_bFirstPanelSize = true;
    bool m_bFirstRestore = true;
    bool m_bBoardToolAdded = false;
};

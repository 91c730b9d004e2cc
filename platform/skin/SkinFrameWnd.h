#pragma once
// The skinned library's frame window, the base of the lobby's main window: created by run-time
// class, it has no system caption and draws its own above the client area: the small icon, the
// title and the buttons of the skin's caption pictures. The menu and service buttons ask the
// window for its menus (WM_SKINFRAME_MENU, WM_SKINFRAME_SERVICE, lParam the screen point under the
// button's left edge, x in the low and y in the high word); the close button asks it to quit
// (WM_SKINFRAME_QUIT); minimise and maximise or restore act at once. Dragging the caption moves the
// window and a double click on it maximises or restores it. Painting, application activation and
// position changes are its own; what it does not handle goes to the framework.

#include "platform/mfc/FrameWnd.h"
#include "platform/skin/ImageEx.h"

constexpr UINT WM_SKINFRAME_QUIT = WM_USER + 160;
constexpr UINT WM_SKINFRAME_MENU = WM_USER + 161;
constexpr UINT WM_SKINFRAME_SERVICE = WM_USER + 162;

class CSkinFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CSkinFrameWnd)

public:
    // The caption's buttons, left to right.
    enum CaptionButton {
        CAPTION_NONE = -1,
        CAPTION_MENU,
        CAPTION_SERVICE,
        CAPTION_MINIMIZE,
        CAPTION_MAXIMIZE, // the restore picture while maximised
        CAPTION_CLOSE,
        CAPTION_BUTTON_COUNT
    };

    CSkinFrameWnd();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    // Reads the caption's pictures from the skin folder `folder` (with its closing backslash):
    // "Caption\CAPTION_BACK.BMP", tiled across, and the buttons "Caption\BTN_CAPTION_*.BMP", each
    // with four states side by side (normal, pointer over it, pressed, disabled), magenta outside.
    void LoadCaptionSkin(LPCSTR folder);

    // The height of the skinned caption above the client area.
    int GetCaptionHeight() const { return kCaptionHeight; }
    BOOL IsActive() const { return m_active; }
    // Where a caption button lies (window coordinates) in a window `width` pixels wide.
    static RECT CaptionButtonRect(int button, int width);
    // The caption button at a point in window coordinates, or CAPTION_NONE.
    static int CaptionButtonAt(POINT point, int width);

    static constexpr int kCaptionHeight = 26;

    LRESULT OnNcHitTest(CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
    // The close button's request: closes the window, unless a derived window answers it itself.
    LRESULT OnQuitRequest(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Draws the caption now, when the window shows.
    void RedrawCaption();
    void DrawCaption(HDC dc, int width);
    void DrawButton(CDC& dc, int button, int width);
    bool IsButtonEnabled(int button) const;
    // The state shown: 0 normal, 1 the pointer over it, 2 pressed, 3 disabled.
    int ButtonState(int button) const;
    void SetHot(int button);
    // Asks for WM_MOUSELEAVE when the pointer leaves the caption.
    void TrackLeave();
    // The held button is let go at a point (window coordinates); over itself it acts.
    void Release(POINT at);
    // The button was released over itself.
    void Press(int button);
    int WindowWidth() const;

    BOOL m_active = FALSE;
    CImageEx m_back;
    CImageEx m_buttons[CAPTION_BUTTON_COUNT];
    CImageEx m_restore;
    HICON m_smallIcon = nullptr;
    HICON m_bigIcon = nullptr;
    int m_hot = CAPTION_NONE;     // the button under the pointer
    int m_pressed = CAPTION_NONE; // the button held down (the window has the capture)
    bool m_pressedInside = false; // the held button has the pointer over it
};

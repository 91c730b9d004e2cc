#pragma once
// The scroll-bar kit's frame: it takes the place of a window that scrolls with its own bars (a
// list, a tree, a view with WS_VSCROLL / WS_HSCROLL) and shows that window with skinned bars
// (CSkinScrollBar) in place of its own. The window moves into an inner view of the frame that
// cuts its own bars off, the skinned bars stand beside that view, and the corner between them is
// drawn from the picture. The frame follows the window: whenever the window's bars change (it
// scrolled by its keys or wheel, rows came or went, a bar appeared or went) the skinned bars show
// it, and what the window sends its parent (WM_NOTIFY, WM_COMMAND, owner draw, colours) still
// reaches its old parent. Move, show and hide the frame in place of the window.

#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinScrollBar.h"

class CSkinScrollWnd : public CWnd {
    DECLARE_DYNAMIC(CSkinScrollWnd)

public:
    CSkinScrollWnd() = default;
    ~CSkinScrollWnd() override;

    // Wraps `target`, a child window: the frame becomes a child of the target's parent with the
    // target's rectangle, visibility and place among its siblings, drawn from the picture at
    // `picturePath` (the system look when it cannot be read). FALSE when the target is no child
    // window or the frame is made already.
    BOOL SkinWindow(CWnd* target, LPCSTR picturePath);
    // Reads the target's bars again and draws the skinned bars anew (after the frame was shown, or
    // when its parent erased its background).
    void UpdateScrollBars();

    // The window that stands where `target` stood: this frame once it is made, else the target
    // itself (a skin without the picture, or before the dialog made its children).
    CWnd& PlaceOf(CWnd& target) { return GetSafeHwnd() != nullptr ? static_cast<CWnd&>(*this) : target; }

    HWND GetTarget() const { return m_hTarget; }
    CSkinScrollBar& GetScrollBar(int bar) { return bar == SB_HORZ ? m_HorzBar : m_VertBar; }
    // The inner view that holds the target.
    HWND GetView() const { return m_hView; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    LRESULT OnLayOut(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct TargetHook;
    static LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The target changed something: the bars follow at once, a bar that came or went is laid out
    // after the target's message (not in the middle of its own painting).
    void TargetChanged();
    void LayOut();
    void Unhook();
    DWORD BarStyle() const;

    CImageEx m_Picture;
    CSkinScrollBar m_VertBar;
    CSkinScrollBar m_HorzBar;
    HWND m_hView = nullptr;
    HWND m_hTarget = nullptr;
    TargetHook* m_pHook = nullptr;
    DWORD m_dwLaidOutStyle = 0; // the target's bars when the frame was last laid out
    bool m_bLayOutPosted = false;
};

#pragma once
// The skinned library's frame window, the base of the lobby's main window: created by run-time
// class, it draws its own caption and border; painting, application activation and position
// changes are its own, and what it does not handle goes to the framework.

#include "platform/mfc/FrameWnd.h"

class CSkinFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CSkinFrameWnd)

public:
    CSkinFrameWnd();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    // The height of the skinned caption at the top of the client area.
    int GetCaptionHeight() const { return kCaptionHeight; }
    BOOL IsActive() const { return m_active; }

    static constexpr int kCaptionHeight = 24;

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_active = FALSE;
};

#include "platform/skin/SkinFrameWnd.h"

#include "platform/skin/SkinResource.h"

CSkinFrameWnd::CSkinFrameWnd() {
    CSkinResource::LoadSkinResource();
}

BOOL CSkinFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // No system caption or sizing frame: the skin draws them.
    cs.style &= ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME);
    cs.style |= static_cast<LONG>(WS_CLIPCHILDREN);
    return CFrameWnd::PreCreateWindow(cs);
}

void CSkinFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    m_active = nState != 0 ? TRUE : FALSE; // WA_ACTIVE or WA_CLICKACTIVE
    Invalidate(FALSE);
}

BOOL CSkinFrameWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

BEGIN_MESSAGE_MAP(CSkinFrameWnd, CFrameWnd)
ON_WM_ACTIVATE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CSkinFrameWnd, CFrameWnd)

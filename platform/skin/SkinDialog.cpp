#include "platform/skin/SkinDialog.h"

#include "platform/skin/SkinResource.h"

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {
    CSkinResource::LoadSkinResource();
}

BOOL CSkinDialog::OnInitDialog() {
    return CDialog::OnInitDialog();
}

void CSkinDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    Invalidate(FALSE);
}

int CSkinDialog::GetYExcursionPos() const {
    return (GetStyle() & WS_CHILD) != 0 ? 0 : kCaptionHeight;
}

void CSkinDialog::SetSkinColor(COLORREF colour, int) {
    m_skinColour = colour;
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
    }
}

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinDialog, CDialog)

/*
 * Paints a dialog's background and labels in one skin colour by answering the control-colour
 * request with a cached solid brush. SetSkinColor drops that brush, OnCtlColor makes it again from
 * the current colour, and the destructor frees the last one.
 */
#include "platform/skin/SkinDialog.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {
    CSkinResource::LoadSkinResource();
}

CSkinDialog::~CSkinDialog() {
    if (m_skinBrush != nullptr) {
        DeleteObject(m_skinBrush);
    }
}

BOOL CSkinDialog::OnInitDialog() {
    return CDialog::OnInitDialog();
}

void CSkinDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    Invalidate(FALSE);
}

// Gives 0 for a dialog with WS_CHILD and 24 for one without it.
int CSkinDialog::GetYExcursionPos() const {
    return (GetStyle() & WS_CHILD) != 0 ? 0 : kCaptionHeight;
}

HBRUSH CSkinDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor != CTLCOLOR_DLG && nCtlColor != CTLCOLOR_STATIC) {
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    if (m_skinBrush == nullptr) {
        m_skinBrush = CreateSolidBrush(m_skinColour);
    }
    // A label fills behind its text with the DC's background colour, which must match the brush or
    // the text stands in a box.
    if (pDC != nullptr) {
        SetBkColor(*pDC, m_skinColour);
    }
    return m_skinBrush;
}

void CSkinDialog::SetSkinColor(COLORREF colour, int) {
    m_skinColour = colour;
    if (m_skinBrush != nullptr) {
        DeleteObject(m_skinBrush);
        m_skinBrush = nullptr;
    }
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
    }
}

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinDialog, CDialog)

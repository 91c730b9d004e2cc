/*
 * The constructor has the shared fonts made, so that InitListCtrl, which needs a created window,
 * finds a font to send.
 */
#include "platform/skin/SkinListCtrl.h"

#include "platform/skin/SkinResource.h"

CSkinListCtrl::CSkinListCtrl() {
    CSkinResource::LoadSkinResource();
}

void CSkinListCtrl::InitListCtrl() {
    const tagSkinResource& skin = CSkinResource::m_SkinResource;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResource::m_HFont), TRUE);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    SetBkColor(skin.crControlBack);
    SetTextColor(skin.crControlText);
}

BOOL CSkinListCtrl::SetBkColor(COLORREF colour) {
    // When the first call fails, the rows' text background stays as it was.
    const BOOL done = CListCtrl::SetBkColor(colour) && SetTextBkColor(colour);
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
    }
    return done;
}

IMPLEMENT_DYNAMIC(CSkinListCtrl, CListCtrl)

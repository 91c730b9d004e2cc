/*
 * Colours an edit control by its state. Background colours, their brushes and text colours are
 * stored by state; when the parent's colour message comes back to OnChildNotify, GetColorState
 * picks the index and the matching set goes into the DC. The focus handlers repaint the control
 * because a focus change can alter that index.
 */
#include "platform/skin/SkinEdit.h"

#include "platform/controls/EditTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinResource.h"

CSkinEdit::CSkinEdit() {
    CSkinResource::LoadSkinResource();
    const tagSkinResource& skin = CSkinResource::m_SkinResource;
    SetBKColor(skin.crControlBack, skin.crControlBack, skin.crBackground);
    SetTextColor(skin.crControlText, skin.crControlText, skin.crDisabledText);
}

CSkinEdit::~CSkinEdit() {
    for (HBRUSH brush : m_brBack) {
        DeleteObject(brush);
    }
}

void CSkinEdit::SetBKColor(COLORREF normal, COLORREF focus, COLORREF disable) {
    const COLORREF colours[kStateCount] = {normal, focus, disable};
    for (int i = 0; i < kStateCount; ++i) {
        m_crBack[i] = colours[i];
        // The earlier colour's brush is freed before its slot is refilled; on the constructor's
        // call the slots are still null.
        if (m_brBack[i] != nullptr) {
            DeleteObject(m_brBack[i]);
        }
        m_brBack[i] = CreateSolidBrush(colours[i]);
    }
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
    }
}

void CSkinEdit::SetTextColor(COLORREF normal, COLORREF focus, COLORREF disable) {
    m_crText[kNormal] = normal;
    m_crText[kFocus] = focus;
    m_crText[kDisable] = disable;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

CSkinEdit::State CSkinEdit::GetColorState() const {
    // Read-only and disabled win over the focus: a read-only edit that has the focus still shows
    // the disabled colours.
    if (m_hWnd == nullptr || !IsWindowEnabled() || (GetStyle() & ES_READONLY) != 0) {
        return kDisable;
    }
    return ::GetFocus() == m_hWnd ? kFocus : kNormal;
}

BOOL CSkinEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC) {
        return CEdit::OnChildNotify(message, wParam, lParam, pResult);
    }
    const State state = GetColorState();
    HDC dc = reinterpret_cast<HDC>(wParam);
    ::SetTextColor(dc, m_crText[state]);
    ::SetBkColor(dc, m_crBack[state]);
    // The result is the brush for the control's background; it stays owned by this object, which
    // frees it.
    if (pResult != nullptr) {
        *pResult = reinterpret_cast<LRESULT>(m_brBack[state]);
    }
    return TRUE;
}

void CSkinEdit::OnSetFocus(CWnd* pOldWnd) {
    CEdit::OnSetFocus(pOldWnd);
    Invalidate(TRUE);
}

void CSkinEdit::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    Invalidate(TRUE);
}

BEGIN_MESSAGE_MAP(CSkinEdit, CEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinEdit, CEdit)

#pragma once
// The skinned edit: its background and text colours in three states (normal, with the focus,
// read-only or disabled), given to the edit control through the colour message its parent gets
// (WM_CTLCOLOREDIT, and WM_CTLCOLORSTATIC for a read-only or disabled edit).

#include "platform/mfc/Edit.h"

class CSkinEdit : public CEdit {
    DECLARE_DYNAMIC(CSkinEdit)

public:
    enum State { kNormal, kFocus, kDisable, kStateCount };

    CSkinEdit();
    ~CSkinEdit() override;

    void SetBKColor(COLORREF normal, COLORREF focus, COLORREF disable);
    void SetTextColor(COLORREF normal, COLORREF focus, COLORREF disable);
    // The state the edit draws in now.
    State GetColorState() const;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crBack[kStateCount];
    COLORREF m_crText[kStateCount];
    HBRUSH m_brBack[kStateCount] = {};
};

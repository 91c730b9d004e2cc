#pragma once
// One tab of a tab group: an owner-drawn button shaped by its picture, which holds two frames side
// by side (selected on the left, normal on the right); the key colour lies outside the shape. A
// press tells the group before the button's own handling.

#include "lobby/core/widgets/TabButtonMouseEvent.h"
#include "platform/mfc/Button.h"
#include "platform/skin/ImageEx.h"

class CTabButton : public CButton {
    DECLARE_DYNAMIC(CTabButton)

public:
    CTabButton() = default;
    ~CTabButton() override;

    // Loads the picture and applies it: the shape, the size of one frame. FALSE leaves the button
    // as it was.
    BOOL LoadImage(LPCSTR path, COLORREF key);
    void SetOwner(ITabButtonMouseEvent* owner) { m_pOwner = owner; }
    void SetIndex(int index) { m_nIndex = index; }
    int GetIndex() const { return m_nIndex; }
    void SetSelected(BOOL selected);
    BOOL IsSelected() const { return m_cbSelected != 0; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()

private:
    void BecomeOwnerDrawn();
    BOOL ApplyImage(COLORREF key);

    HRGN m_hRegion = nullptr;
    COLORREF m_crKey = RGB(203, 205, 208);
    COLORREF m_crText = RGB(0, 0, 0);
    CImageEx m_Image;
    BYTE m_cbSelected = 0;
    int m_nIndex = 0;
    ITabButtonMouseEvent* m_pOwner = nullptr;
};

#pragma once
// One skinned scroll bar of the scroll-bar kit: a child window that shows another window's own
// vertical or horizontal bar (its range, page and position) drawn from the kit's picture, and
// turns the mouse on it into that window's scroll requests: the arrows and page areas send
// SB_LINE* / SB_PAGE* on the press and again while held, the dragged thumb SB_THUMBTRACK and
// SB_THUMBPOSITION (its position also as the bar's track position, which holds more than the
// request's 16 bits), every release SB_ENDSCROLL.
//
// The picture holds square cells, as many columns as there are states (normal, pointer over it,
// pressed, disabled) and one row per part: the up, down, left and right arrows, the vertical and
// horizontal track, the vertical and horizontal thumb, and the vertical and horizontal grip drawn
// in the thumb's middle (key colour 0xFF00FF shows the thumb through). The cell's side is the
// bar's thickness. Tracks and thumbs keep a quarter of the cell at each end and stretch the
// middle. Without a picture of that shape the bar has the system look.

#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"
#include "platform/user/ScrollLayout.h"

class CSkinScrollBar : public CWnd {
    DECLARE_DYNAMIC(CSkinScrollBar)

public:
    enum State { kNormal, kHot, kPressed, kDisabled, kStateCount };
    enum Cell { kUp, kDown, kLeft, kRight, kTrackV, kTrackH, kThumbV, kThumbH, kGripV, kGripH, kCellCount };
    static constexpr COLORREF kKeyColour = RGB(255, 0, 255);

    CSkinScrollBar() = default;

    // A bar (SB_VERT or SB_HORZ) of `target`'s, as a hidden child of `parent`, drawn from
    // `picture` (which the caller keeps; null or of another shape: the system look).
    BOOL Create(int bar, CWnd* parent, HWND target, CImageEx* picture);
    // Whether the picture has the kit's shape: four state columns of square cells, a row per part.
    static bool HasCells(CImageEx* picture);
    // The side of the picture's cells, else the system's bar thickness.
    static int ThicknessOf(CImageEx* picture);
    int GetThickness() const { return ThicknessOf(m_pPicture); }
    // Reads the target's bar again and repaints when it changed.
    void Refresh();

    // What the bar shows and where: the target's values as last read (the thumb where it is being
    // dragged), their layout over the window, the part under the pointer and the part held.
    const SCROLLINFO& GetShownInfo() const { return m_Info; }
    platform::user::ScrollLayout GetLayout() const;
    platform::user::ScrollPart GetHotPart() const { return m_Hot; }
    platform::user::ScrollPart GetPressedPart() const { return m_Pressed; }
    bool IsVertical() const { return m_nBar == SB_VERT; }
    bool CanScroll() const;

    // Draws one cell (state column, part row) of the picture over `target`: as it is when sizes
    // match, else the quarter at each end along `vertical` kept and the middle stretched; keyed
    // cells (the grips) leave out the key colour.
    static void DrawCell(HDC dc, CImageEx& picture, Cell cell, State state, const RECT& target,
                         bool vertical);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kRepeatTimer = 1;

    SCROLLINFO ReadInfo() const;
    int Along(CPoint point) const;
    void SendScroll(int code, int pos = 0) const;
    void SetHot(platform::user::ScrollPart part);
    void EndPress(bool release);
    void Draw(HDC dc, const RECT& client);

    int m_nBar = SB_VERT;
    HWND m_hTarget = nullptr;
    CImageEx* m_pPicture = nullptr;
    SCROLLINFO m_Info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    platform::user::ScrollPart m_Hot = platform::user::ScrollPart::None;
    platform::user::ScrollPart m_Pressed = platform::user::ScrollPart::None;
    bool m_bTracking = false; // leave tracking asked for
    bool m_bRepeating = false;
    int m_nGrab = 0;     // where along the thumb it was taken
    int m_nPointer = 0;  // the pointer along the bar while a part is held
    int m_nTrackPos = 0; // the dragged thumb's position
};

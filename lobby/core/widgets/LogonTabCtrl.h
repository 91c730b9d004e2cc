#pragma once
// An owner-painted tab strip: light-grey tabs with cut corners over a framed page; the selected
// tab stands open to the page and shows its text in blue.

#include "platform/mfc/TabCtrl.h"

constexpr COLORREF LOGON_TAB_BACK = RGB(240, 240, 240);
constexpr COLORREF LOGON_TAB_LINE = RGB(172, 172, 184);
constexpr COLORREF LOGON_TAB_SELECTED_TEXT = RGB(37, 56, 220);
// The strip above the page that the frame leaves out.
constexpr int LOGON_TAB_STRIP = 18;

class CLogonTabCtrl : public CTabCtrl {
public:
    CLogonTabCtrl() = default;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

    DECLARE_MESSAGE_MAP()

private:
    void DrawTab(HDC dc, int index, BOOL selected);
};

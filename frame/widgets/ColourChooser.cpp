/*
 * Shows a modal dialog with a grid of basic colours and returns the one picked. ChooseColour
 * registers the dialog's template, seeds the dialog with the caller's colour and runs it; mouse
 * presses change the dialog's own copy, which reaches the caller only after OK. Painting and hit
 * testing both take their cells from CellRect, so what is drawn and what can be clicked stay in
 * step.
 */
#include "frame/widgets/ColourChooser.h"

#include "frame/base/FramePaint.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dialog.h"
#include "platform/user/User.h"

#include <array>

namespace frame {
namespace {

constexpr UINT kTemplateId = 3310;
// Columns times rows also sizes the colour table; enlarging either without adding colours would
// leave black cells at the end. These measures are pixels, whereas the template's sizes and button
// positions are dialog units, so a wider grid calls for a check against the buttons.
constexpr int kColumns = 8;
constexpr int kRows = 6;
constexpr int kCell = 20;
constexpr int kGap = 4;
constexpr int kMargin = 10;

// The basic colours, row by row: reds and yellows, greens, blues, purples, browns, greys.
constexpr std::array<COLORREF, kColumns* kRows> kBasicColours = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(220, 245, 255), RGB(255, 255, 255),
};

// Index 10 is column 2 of row 1: x = 10 + 2 * 24 = 58 and y = 10 + 24 = 34, which gives the cell
// (58, 34) to (78, 54).
RECT CellRect(int index) {
    const int x = kMargin + (index % kColumns) * (kCell + kGap);
    const int y = kMargin + (index / kColumns) * (kCell + kGap);
    return RECT{x, y, x + kCell, y + kCell};
}

void RegisterTemplate() {
    // The static's initializer runs once, so repeated calls of ChooseColour register the template
    // a single time.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = kTemplateId;
        t.caption = "颜色";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.cx = 250;
        t.cy = 110;
        t.controls = {
            {IDOK, "Button", "确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 190, 60, 50, 14},
            {IDCANCEL, "Button", "取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 190, 80, 50, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

class CColourDialog : public CDialog {
public:
    CColourDialog(CWnd* owner, COLORREF colour) : CDialog(kTemplateId, owner), m_crColour(colour) {}
    COLORREF Colour() const { return m_crColour; }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CenterWindow();
        return TRUE;
    }
    void OnPaint() override {
        frame::PaintBuffered(m_hWnd, [this](HDC dc, const RECT& client) {
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
            for (int i = 0; i < static_cast<int>(kBasicColours.size()); ++i) {
                RECT cell = CellRect(i);
                // A colour that is not in the table gets no ring and shows only in the sample.
                if (kBasicColours[i] == m_crColour) {
                    // The ring reaches 2 pixels out on each side, half the gap of 4, so it never
                    // touches a neighbouring cell. The cell is painted over it, leaving just the
                    // frame.
                    RECT ring{cell.left - 2, cell.top - 2, cell.right + 2, cell.bottom + 2};
                    FillRect(dc, &ring, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                }
                HBRUSH brush = CreateSolidBrush(kBasicColours[i]);
                FillRect(dc, &cell, brush);
                DeleteObject(brush);
            }
            // The sample starts at 10 + 8 * 24 + 4 = 206, to the right of the grid, and is two
            // cells high.
            const int left = kMargin + kColumns * (kCell + kGap) + kGap;
            RECT sample{left, kMargin, client.right - kMargin, kMargin + 2 * kCell};
            HBRUSH brush = CreateSolidBrush(m_crColour);
            FillRect(dc, &sample, brush);
            DeleteObject(brush);
        });
        frame::InvalidateChildren(m_hWnd);
    }
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT, CPoint point) override {
        for (int i = 0; i < static_cast<int>(kBasicColours.size()); ++i) {
            const RECT cell = CellRect(i);
            // PtInRect leaves out the right and bottom edges; a press in a gap matches no cell and
            // keeps the current colour.
            if (::PtInRect(&cell, POINT{point.x, point.y})) {
                m_crColour = kBasicColours[i];
                Invalidate(FALSE);
                return;
            }
        }
    }
    void OnLButtonDblClk(UINT flags, CPoint point) override {
        // The second press of a double click arrives as this message instead of a button-down, so
        // the cell is picked here again before the dialog closes. Outside the cells it accepts the
        // current colour.
        OnLButtonDown(flags, point);
        OnOK();
    }

private:
    COLORREF m_crColour;
};

} // namespace

BOOL ChooseColour(HWND owner, COLORREF* colour) {
    if (colour == nullptr) {
        return FALSE;
    }
    // Must come before DoModal, which needs the template under kTemplateId.
    RegisterTemplate();
    CColourDialog dialog(CWnd::FromHandle(owner), *colour);
    // On cancel the caller's colour stays as it was.
    if (dialog.DoModal() != IDOK) {
        return FALSE;
    }
    *colour = dialog.Colour();
    return TRUE;
}

} // namespace frame

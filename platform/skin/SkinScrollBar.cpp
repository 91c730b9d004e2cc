/*
 * Turns the mouse on a child window into scroll messages for another window, and paints that
 * window's scroll state. Layout, hit tests and painting work from m_Info, a cached copy of the
 * target's values, so it is read again around each request. A press sets m_Pressed and takes the
 * capture; mouse moves or the repeat timer then act on it, and EndPress clears it on release or
 * loss of capture. Create must come first, as it sets the target that the rest reads.
 */
#include "platform/skin/SkinScrollBar.h"

#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinDraw.h"
#include "platform/user/User.h"

#include <algorithm>

using platform::user::ScrollLayout;
using platform::user::ScrollPart;

namespace {

// A scroll request carries its thumb position in 16 bits; the bar's track position holds all of it.
WPARAM ScrollParam(int code, int pos) {
    // The high bits are cut off: position 70000 goes out as 4464.
    return MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
}

} // namespace

BOOL CSkinScrollBar::Create(int bar, CWnd* parent, HWND target, CImageEx* picture) {
    // Whatever is not SB_HORZ counts as vertical.
    m_nBar = bar == SB_HORZ ? SB_HORZ : SB_VERT;
    m_hTarget = target;
    m_pPicture = picture;
    const LPCSTR windowClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, windowClass, "", WS_CHILD, CRect(0, 0, 0, 0), parent, 0)) {
        return FALSE;
    }
    m_Info = ReadInfo();
    return TRUE;
}

bool CSkinScrollBar::HasCells(CImageEx* picture) {
    if (picture == nullptr || picture->IsNull()) {
        return false;
    }
    const int width = picture->GetWidth();
    const int side = width / kStateCount;
    // With 4 states and 10 parts, a picture 64 wide has 16-pixel cells and must be at least 160
    // high; more height is accepted.
    return side > 0 && width % kStateCount == 0 && picture->GetHeight() >= side * kCellCount;
}

int CSkinScrollBar::ThicknessOf(CImageEx* picture) {
    return HasCells(picture) ? picture->GetWidth() / kStateCount : ::GetSystemMetrics(SM_CXVSCROLL);
}

SCROLLINFO CSkinScrollBar::ReadInfo() const {
    // The range starts as 0 to 0, so if the call fills nothing in, CanScroll answers false.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hTarget, m_nBar, &info);
    if (m_Pressed == ScrollPart::Thumb) {
        info.nPos = m_nTrackPos; // the thumb stays under the pointer while it is dragged
    }
    return info;
}

void CSkinScrollBar::Refresh() {
    const SCROLLINFO info = ReadInfo();
    // The frame calls this after messages its target has handled, so an unconditional repaint
    // would redraw the bar constantly.
    if (info.nMin != m_Info.nMin || info.nMax != m_Info.nMax || info.nPage != m_Info.nPage ||
        info.nPos != m_Info.nPos) {
        m_Info = info;
        if (m_hWnd != nullptr) {
            Invalidate(FALSE);
        }
    }
}

bool CSkinScrollBar::CanScroll() const {
    // The last reachable position is nMax - (nPage - 1). For a range of 0 to 99, a page of 10
    // gives 90 and can scroll, while a page of 100 gives 0 and cannot. A page of 0 counts like a
    // page of 1.
    return ::IsWindowEnabled(m_hTarget) != FALSE &&
           m_Info.nMax - std::max(static_cast<int>(m_Info.nPage) - 1, 0) > m_Info.nMin;
}

ScrollLayout CSkinScrollBar::GetLayout() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return IsVertical() ? ScrollLayout::Of(client.bottom, client.right, m_Info)
                        : ScrollLayout::Of(client.right, client.bottom, m_Info);
}

int CSkinScrollBar::Along(CPoint point) const {
    return IsVertical() ? point.y : point.x;
}

void CSkinScrollBar::SendScroll(int code, int pos) const {
    ::SendMessage(m_hTarget, IsVertical() ? WM_VSCROLL : WM_HSCROLL, ScrollParam(code, pos), 0);
}

void CSkinScrollBar::SetHot(ScrollPart part) {
    if (part != m_Hot) {
        m_Hot = part;
        Invalidate(FALSE);
    }
}

void CSkinScrollBar::OnLButtonDown(UINT, CPoint point) {
    // The part under the pointer has to be judged by the target's current values, not by those of
    // the last refresh.
    m_Info = ReadInfo();
    if (!CanScroll()) {
        return;
    }
    const ScrollLayout layout = GetLayout();
    const ScrollPart part = layout.PartAt(Along(point));
    if (part == ScrollPart::None) {
        return;
    }
    // The press is recorded before anything is sent, because SendMessage returns only after the
    // target has handled the request, and refreshes may run meanwhile.
    m_Pressed = part;
    m_nPointer = Along(point);
    // With the capture, moves and the release arrive here even when the pointer has left the bar.
    SetCapture();
    if (part == ScrollPart::Thumb) {
        // Keeping the offset stops the thumb from jumping to the pointer: a thumb starting at 40
        // and taken at 46 gives 6, so a pointer at 60 puts its start at 54.
        m_nGrab = Along(point) - layout.thumbStart;
        m_nTrackPos = m_Info.nPos;
        ::SetScrollTrackPos(m_hTarget, m_nBar, m_nTrackPos);
    } else {
        // The timer starts before the request, so that if handling the request ends the press,
        // EndPress finds the timer and kills it.
        SetTimer(kRepeatTimer, platform::user::kScrollRepeatDelayMs, nullptr);
        SendScroll(platform::user::ScrollCodeOf(part));
        m_Info = ReadInfo();
    }
    Invalidate(FALSE);
}

void CSkinScrollBar::OnMouseMove(UINT, CPoint point) {
    if (m_Pressed == ScrollPart::None) {
        if (!m_bTracking) {
            m_bTracking = true;
            // TME_LEAVE yields a single WM_MOUSELEAVE, so it is asked for again on the first move
            // after each leave.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
        SetHot(CanScroll() ? GetLayout().PartAt(Along(point)) : ScrollPart::None);
        return;
    }
    // This must be worked out before m_nPointer changes; a different answer afterwards means the
    // pointer crossed the edge of the held part.
    const bool wasOn = GetLayout().PartAt(m_nPointer) == m_Pressed;
    m_nPointer = Along(point);
    if (m_Pressed != ScrollPart::Thumb) {
        if (wasOn != (GetLayout().PartAt(m_nPointer) == m_Pressed)) {
            Invalidate(FALSE); // a held arrow shows pressed only while the pointer is on it
        }
        return;
    }
    // The pointer less the grab offset is where the thumb should start. Moves too small to change
    // the resulting position send nothing.
    const int pos = GetLayout().PositionAt(m_nPointer - m_nGrab, m_Info);
    if (pos != m_nTrackPos) {
        m_nTrackPos = pos;
        m_Info.nPos = pos;
        ::SetScrollTrackPos(m_hTarget, m_nBar, pos);
        // The track position is already stored at this point, so the target can read the full
        // value while it handles the request.
        SendScroll(SB_THUMBTRACK, pos);
        Invalidate(FALSE);
    }
}

void CSkinScrollBar::OnLButtonUp(UINT, CPoint) {
    if (m_Pressed == ScrollPart::None) {
        return;
    }
    // Taken before EndPress clears m_Pressed. The drag has to be over before the final request,
    // since ReadInfo otherwise keeps answering with the dragged position.
    const bool thumb = m_Pressed == ScrollPart::Thumb;
    const int pos = m_nTrackPos;
    EndPress(true);
    if (thumb) {
        ::SetScrollTrackPos(m_hTarget, m_nBar, pos);
        SendScroll(SB_THUMBPOSITION, pos);
    }
    SendScroll(SB_ENDSCROLL);
    // The thumb now goes where the target really is, even if that is not where it was dropped.
    Refresh();
}

void CSkinScrollBar::EndPress(bool release) {
    // A thumb drag never started the timer.
    if (m_Pressed != ScrollPart::Thumb) {
        KillTimer(kRepeatTimer);
    }
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window:
    // OnCaptureChanged then sees no press and does not end it twice. ReadInfo below also needs it
    // cleared to return the target's own position.
    m_Pressed = ScrollPart::None;
    m_bRepeating = false;
    if (release && ::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    m_Info = ReadInfo();
    Invalidate(FALSE);
}

LRESULT CSkinScrollBar::OnCaptureChanged(WPARAM, LPARAM lParam) {
    // Someone else took the mouse: the press is over, the target stays where it was taken to.
    if (m_Pressed != ScrollPart::None && reinterpret_cast<HWND>(lParam) != m_hWnd) {
        // False, because the capture already belongs elsewhere and is not this bar's to release.
        EndPress(false);
    }
    return 0;
}

void CSkinScrollBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRepeatTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // A WM_TIMER that was already queued when the timer was killed can still arrive after the
    // press.
    if (m_Pressed == ScrollPart::None || m_Pressed == ScrollPart::Thumb) {
        KillTimer(kRepeatTimer);
        return;
    }
    if (!m_bRepeating) {
        m_bRepeating = true;
        // Setting the same timer id again replaces the initial delay with the repeat interval.
        SetTimer(kRepeatTimer, platform::user::kScrollRepeatIntervalMs, nullptr);
    }
    m_Info = ReadInfo();
    // Each request may have moved the thumb relative to the held pointer, hence the fresh values.
    // The timer runs on when the answer is no, so repeating can resume.
    if (GetLayout().RepeatsAt(m_Pressed, m_nPointer)) {
        SendScroll(platform::user::ScrollCodeOf(m_Pressed));
        Refresh();
    }
}

void CSkinScrollBar::OnMouseLeave() {
    m_bTracking = false;
    SetHot(ScrollPart::None);
}

BOOL CSkinScrollBar::OnEraseBkgnd(CDC*) {
    // OnPaint draws the bar itself; erasing first would only make it flicker.
    return TRUE;
}

void CSkinScrollBar::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(&client);
        Draw(dc, client);
    }
    ::EndPaint(m_hWnd, &paint);
}

void CSkinScrollBar::Draw(HDC dc, const RECT& client) {
    const ScrollLayout layout = GetLayout();
    const bool enabled = CanScroll();
    // A held arrow or page area shows pressed while the pointer is on it, a dragged thumb always.
    const bool held = m_Pressed == ScrollPart::Thumb || layout.PartAt(m_nPointer) == m_Pressed;
    const ScrollPart shownPressed = held ? m_Pressed : ScrollPart::None;
    if (!HasCells(m_pPicture)) {
        platform::user::DrawScrollBar(dc, client, IsVertical(), layout, shownPressed, enabled);
        return;
    }
    const bool vertical = IsVertical();
    const auto span = [&](int from, int to) {
        return vertical ? RECT{client.left, client.top + from, client.right, client.top + to}
                        : RECT{client.left + from, client.top, client.left + to, client.bottom};
    };
    // Disabled wins over pressed, and pressed over hot. While a part is held, no other part lights
    // up under the pointer.
    const auto stateOf = [&](ScrollPart part) {
        if (!enabled) {
            return kDisabled;
        }
        if (part == shownPressed) {
            return kPressed;
        }
        return part == m_Hot && m_Pressed == ScrollPart::None ? kHot : kNormal;
    };
    const int length = layout.length;
    const Cell track = vertical ? kTrackV : kTrackH;
    DrawCell(dc, *m_pPicture, track, enabled ? kNormal : kDisabled, span(layout.arrow, length - layout.arrow),
             vertical);
    DrawCell(dc, *m_pPicture, vertical ? kUp : kLeft, stateOf(ScrollPart::LineBack), span(0, layout.arrow),
             vertical);
    DrawCell(dc, *m_pPicture, vertical ? kDown : kRight, stateOf(ScrollPart::LineForward),
             span(length - layout.arrow, length), vertical);
    // With nothing to scroll, or no room between the arrows, there is no thumb to draw.
    if (!enabled || length <= 2 * layout.arrow) {
        return;
    }
    const int thumbEnd = layout.thumbStart + layout.thumbLength;
    // The held page area is painted over the normal track, and before the thumb.
    if (shownPressed == ScrollPart::PageBack) {
        DrawCell(dc, *m_pPicture, track, kPressed, span(layout.arrow, layout.thumbStart), vertical);
    } else if (shownPressed == ScrollPart::PageForward) {
        DrawCell(dc, *m_pPicture, track, kPressed, span(thumbEnd, length - layout.arrow), vertical);
    }
    const State thumbState = stateOf(ScrollPart::Thumb);
    DrawCell(dc, *m_pPicture, vertical ? kThumbV : kThumbH, thumbState, span(layout.thumbStart, thumbEnd),
             vertical);
    const int side = GetThickness();
    // The grip needs a thumb of one and a half cells. With side 16 that is 24; a thumb of 40
    // starting at 30 has its grip from 42 to 58.
    if (layout.thumbLength >= side + side / 2) {
        const int gripAt = layout.thumbStart + (layout.thumbLength - side) / 2;
        DrawCell(dc, *m_pPicture, vertical ? kGripV : kGripH, thumbState, span(gripAt, gripAt + side),
                 vertical);
    }
}

void CSkinScrollBar::DrawCell(HDC dc, CImageEx& picture, Cell cell, State state, const RECT& target,
                              bool vertical) {
    const HBITMAP bitmap = picture.GetBitmap();
    const int side = ThicknessOf(&picture);
    if (bitmap == nullptr || target.right <= target.left || target.bottom <= target.top) {
        return;
    }
    // States are columns and parts are rows: with 16-pixel cells, kTrackV (4) in state kPressed
    // (2) is taken from x 32, y 64.
    const int x = state * side;
    const int y = cell * side;
    const auto copy = [&](const RECT& to, const RECT& from) {
        if (cell == kGripV || cell == kGripH) {
            platform::skin::DrawBitmapKeyed(dc, bitmap, to, from, kKeyColour);
        } else {
            platform::skin::DrawBitmap(dc, bitmap, to, from);
        }
    };
    const int length = vertical ? target.bottom - target.top : target.right - target.left;
    const int cap = side / 4;
    // Arrows and grips are copied whole, as are tracks and thumbs that match the cell or are too
    // short for two ends. The comparisons rely on the order of Cell: arrows first, grips last.
    if (length == side || length <= 2 * cap || cell <= kRight || cell >= kGripV) {
        copy(target, RECT{x, y, x + side, y + side});
        return;
    }
    // Ends as drawn, the middle stretched along the bar.
    const int ends[4] = {0, cap, length - cap, length};
    // With side 16 and length 100 the target is cut at 0, 4, 96, 100 and the cell at 0, 4, 12, 16,
    // so the middle 8 pixels stretch over 92.
    const int from[4] = {0, cap, side - cap, side};
    for (int i = 0; i < 3; ++i) {
        const RECT to =
            vertical ? RECT{target.left, target.top + ends[i], target.right, target.top + ends[i + 1]}
                     : RECT{target.left + ends[i], target.top, target.left + ends[i + 1], target.bottom};
        const RECT source = vertical ? RECT{x, y + from[i], x + side, y + from[i + 1]}
                                     : RECT{x + from[i], y, x + from[i + 1], y + side};
        copy(to, source);
    }
}

BEGIN_MESSAGE_MAP(CSkinScrollBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_TIMER()
ON_MESSAGE(WM_CAPTURECHANGED, &CSkinScrollBar::OnCaptureChanged)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSkinScrollBar, CWnd)

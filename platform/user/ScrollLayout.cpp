/*
 * Works out where the parts of a scroll bar lie, turns pointer distances into parts and positions,
 * and draws the bar. ScrollLayout::Of measures everything along the bar from its start, so the
 * same numbers serve both directions, and DrawScrollBar alone turns them into rectangles. PartAt
 * and PositionAt read a finished layout, which is a snapshot: after the position, page or range
 * changes, a new one is needed.
 */
#include "platform/user/ScrollLayout.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace platform::user {

namespace {

// The last position the thumb can reach: the page's last line stays within the range.
int LastPos(const SCROLLINFO& info) {
    return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}

} // namespace

// A bar 200 long and 16 across with range 0 to 99, page 10 and position 45 has 16-long arrows and
// a track of 168. The thumb is 168 * 10 / 100 = 16 long and starts at 16 + 152 * 45 / 90 = 92. The
// products are taken in long long so that large ranges do not overflow.
ScrollLayout ScrollLayout::Of(int length, int across, const SCROLLINFO& info) {
    // On a short bar the arrows share the length: 20 long and 16 across gives two of 10 and no
    // track.
    const int arrow = std::min(across, length / 2);
    const int track = std::max(length - 2 * arrow, 0);
    const int range = info.nMax - info.nMin + 1;
    int thumb = info.nPage > 0 && range > 0
                    ? static_cast<int>(static_cast<long long>(track) * info.nPage / range)
                    : across;
    // The track limit is applied last, so the thumb may shrink below kMinThumb but never outgrows
    // the track.
    thumb = std::min(std::max(thumb, kMinThumb), track);
    const int last = LastPos(info);
    // With one reachable position the thumb stays at the track's start, which also avoids dividing
    // by zero.
    const int offset = last > info.nMin ? static_cast<int>(static_cast<long long>(track - thumb) *
                                                           (info.nPos - info.nMin) / (last - info.nMin))
                                        : 0;
    return {length, arrow, arrow + offset, thumb};
}

// Each part includes its start and excludes its end. With the thumb at 92 and 16 long on a
// 200-long bar, 92 to 107 is Thumb and 108 to 183 is PageForward.
ScrollPart ScrollLayout::PartAt(int along) const {
    if (along < 0 || along >= length) {
        return ScrollPart::None;
    }
    if (along < arrow) {
        return ScrollPart::LineBack;
    }
    if (along >= length - arrow) {
        return ScrollPart::LineForward;
    }
    if (along < thumbStart) {
        return ScrollPart::PageBack;
    }
    return along < thumbStart + thumbLength ? ScrollPart::Thumb : ScrollPart::PageForward;
}

int ScrollLayout::PositionAt(int thumbAt, const SCROLLINFO& info) const {
    const int last = LastPos(info);
    const int room = length - 2 * arrow - thumbLength;
    if (room <= 0 || last <= info.nMin) {
        return info.nMin;
    }
    const int offset = std::clamp(thumbAt - arrow, 0, room);
    // The inverse of the offset in Of; adding room / 2 rounds to the nearest position. With room
    // 152 and last 90, an offset of 77 gives 46, where plain division would give 45.
    return info.nMin +
           static_cast<int>((static_cast<long long>(offset) * (last - info.nMin) + room / 2) / room);
}

bool ScrollLayout::RepeatsAt(ScrollPart held, int along) const {
    return held != ScrollPart::None && held != ScrollPart::Thumb && PartAt(along) == held;
}

int ScrollCodeOf(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineBack:
        return SB_LINEUP;
    case ScrollPart::LineForward:
        return SB_LINEDOWN;
    case ScrollPart::PageBack:
        return SB_PAGEUP;
    case ScrollPart::PageForward:
        return SB_PAGEDOWN;
    default:
        return -1;
    }
}

// Results may lie outside the view: a page up from row 3 with 10 rows in view gives -7, and
// SB_BOTTOM gives count, one past the last row.
std::optional<int> ScrollRequestTarget(int code, int first, int page, int count, int thumb) {
    switch (code) {
    case SB_LINEUP:
        return first - 1;
    case SB_LINEDOWN:
        return first + 1;
    case SB_PAGEUP:
        return first - page;
    case SB_PAGEDOWN:
        return first + page;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return count;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return thumb;
    default:
        return std::nullopt;
    }
}

void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollLayout& layout, ScrollPart pressed,
                   bool enabled) {
    ::FillRect(dc, &bar, ::GetSysColorBrush(COLOR_SCROLLBAR));
    const auto span = [&](int from, int to) {
        return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                        : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
    };
    const HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    for (const bool back : {true, false}) {
        RECT arrow = back ? span(0, layout.arrow) : span(layout.length - layout.arrow, layout.length);
        const bool down = pressed == (back ? ScrollPart::LineBack : ScrollPart::LineForward);
        ::FillRect(dc, &arrow, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, &arrow, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        const int cx = (arrow.left + arrow.right) / 2;
        const int cy = (arrow.top + arrow.bottom) / 2;
        // A 16 by 16 arrow gives s = 3: a triangle 6 long and 12 wide. The minimum of 1 keeps it
        // from collapsing on tiny bars.
        const int s = std::max(std::min(arrow.right - arrow.left, arrow.bottom - arrow.top) / 5, 1);
        POINT triangle[3];
        if (vertical) {
            const int tip = back ? cy - s : cy + s;
            const int base = back ? cy + s : cy - s;
            triangle[0] = {cx, tip};
            triangle[1] = {cx - 2 * s, base};
            triangle[2] = {cx + 2 * s, base};
        } else {
            const int tip = back ? cx - s : cx + s;
            const int base = back ? cx + s : cx - s;
            triangle[0] = {tip, cy};
            triangle[1] = {base, cy - 2 * s};
            triangle[2] = {base, cy + 2 * s};
        }
        ::Polygon(dc, triangle, 3);
    }
    if (layout.length > 2 * layout.arrow && enabled) {
        RECT thumb = span(layout.thumbStart, layout.thumbStart + layout.thumbLength);
        ::FillRect(dc, &thumb, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

} // namespace platform::user

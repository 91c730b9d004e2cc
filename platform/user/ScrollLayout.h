#pragma once
// The parts of a scroll bar, shared by the scroll-bar control and the bars in a window's frame:
// an arrow at each end as long as the bar is thick, the thumb sized by the page between them, and
// the system look they are drawn with.

#include "platform/base/Types.h"
#include "platform/user/ScrollBars.h"

#include <optional>

namespace platform::user {

enum class ScrollPart { None, LineBack, PageBack, Thumb, PageForward, LineForward };

struct ScrollLayout {
    int length = 0;     // along the bar
    int arrow = 0;      // each arrow's length
    int thumbStart = 0; // from the bar's start
    int thumbLength = 0;

    static constexpr int kMinThumb = 8;

    // The layout of a bar `length` long and `across` thick showing `info`.
    static ScrollLayout Of(int length, int across, const SCROLLINFO& info);
    // The part at a distance along the bar; None outside it.
    ScrollPart PartAt(int along) const;
    // The position shown when the thumb's start is dragged to `thumbAt` (along the bar).
    int PositionAt(int thumbAt, const SCROLLINFO& info) const;
    // Whether a held arrow or page area sends its request again with the pointer at `along`: an
    // arrow while the pointer is on it, a page area until the thumb reaches the pointer.
    bool RepeatsAt(ScrollPart held, int along) const;
};

// A held arrow or page area repeats its request after a first delay, then at a shorter interval.
constexpr UINT kScrollRepeatDelayMs = 350;
constexpr UINT kScrollRepeatIntervalMs = 50;

// The request a press on a part sends (SB_LINEUP ... SB_PAGEDOWN); -1 for the thumb and nowhere.
int ScrollCodeOf(ScrollPart part);

// The first row (or line) that a scroll request asks a view to show, for a view showing `first`
// with `page` rows in view and `count` rows in all; the thumb's requests ask for `thumb`. The view
// clamps it. Nothing for requests that move nothing (SB_ENDSCROLL).
std::optional<int> ScrollRequestTarget(int code, int first, int page, int count, int thumb);

// Draws the bar into `bar` (device coordinates): track, arrows (the pressed one sunken) and, when
// enabled and there is room, the thumb.
void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollLayout& layout, ScrollPart pressed,
                   bool enabled);

} // namespace platform::user

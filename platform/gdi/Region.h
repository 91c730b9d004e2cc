#pragma once
// A region as a set of rectangles in y-x banded form: rows of rectangles of equal top and bottom,
// sorted top to bottom and, within a row, left to right, never overlapping or touching. Two equal
// regions have the same rectangles. The window model uses this view for update regions, clipping and
// hit testing; HRGN handles wrap it.

#include "platform/base/Types.h"

#include <vector>

namespace platform::gdi {

class Region {
public:
    enum class Op { And, Or, Xor, Diff };

    Region() = default;
    explicit Region(const RECT& rect);
    Region(LONG left, LONG top, LONG right, LONG bottom) : Region(RECT{left, top, right, bottom}) {}
    // The union of any rectangles (in any order, overlapping or not); empty ones are skipped.
    static Region FromRects(const RECT* rects, std::size_t count);
    // The ellipse inscribed in the box, row by row.
    static Region Ellipse(const RECT& box);
    // A rectangle with corners rounded by an ellipse of `cornerWidth` by `cornerHeight`.
    static Region RoundRect(const RECT& box, int cornerWidth, int cornerHeight);

    const std::vector<RECT>& Rects() const { return m_rects; }
    bool IsEmpty() const { return m_rects.empty(); }
    // The bounding box, all zeros when empty.
    RECT Box() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    bool Contains(LONG x, LONG y) const;
    bool Intersects(const RECT& rect) const;

    void Offset(LONG dx, LONG dy);
    static Region Combine(const Region& a, const Region& b, Op op);
    Region Intersect(const Region& other) const { return Combine(*this, other, Op::And); }
    Region Union(const Region& other) const { return Combine(*this, other, Op::Or); }
    Region Subtract(const Region& other) const { return Combine(*this, other, Op::Diff); }
    Region Xor(const Region& other) const { return Combine(*this, other, Op::Xor); }

    bool operator==(const Region& other) const;

private:
    std::vector<RECT> m_rects;
};

} // namespace platform::gdi

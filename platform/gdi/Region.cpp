/*
 * Represents a region as disjoint rectangles in horizontal bands, sorted by top and then by left,
 * with half-open edges. Unions, rounded shapes and Combine all cut the plane into rows, work out
 * the x-spans of each row and pass them from top to bottom to Builder, which joins equal rows. The
 * queries rely on that order to stop early, and equality relies on the joining.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/GdiTypes.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {

namespace {

bool IsEmptyRect(const RECT& r) {
    // Right and bottom are exclusive, so a rectangle from 5 to 5 is empty, and so is an inverted
    // one.
    return r.right <= r.left || r.bottom <= r.top;
}

struct Span {
    LONG left;
    LONG right;
};

// The x-spans of the region's row that covers [top, bottom) (rows never straddle a band edge
// because the band edges include every row edge).
void SpansAt(const std::vector<RECT>& rects, LONG top, std::vector<Span>& out) {
    out.clear();
    for (const RECT& r : rects) {
        // Rectangles are sorted by top, so none after this one can cover the row.
        if (r.top > top) {
            break;
        }
        if (r.top <= top && r.bottom > top) {
            out.push_back({r.left, r.right});
        }
    }
}

bool Inside(bool inA, bool inB, Region::Op op) {
    switch (op) {
    case Region::Op::And:
        return inA && inB;
    case Region::Op::Or:
        return inA || inB;
    case Region::Op::Xor:
        return inA != inB;
    case Region::Op::Diff:
        return inA && !inB;
    }
    return false;
}

// Combines two sorted, disjoint span lists.
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Region::Op op,
                  std::vector<Span>& out) {
    out.clear();
    std::vector<LONG> edges;
    edges.reserve(2 * (a.size() + b.size()));
    for (const Span& s : a) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    for (const Span& s : b) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    std::sort(edges.begin(), edges.end());
    // With every span border among the edges, no piece between two neighbours changes sides, so
    // testing its left end decides all of it. For [0,10) and [5,15) the edges are 0, 5, 10, 15;
    // Xor keeps [0,5) and [10,15).
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::size_t ia = 0;
    std::size_t ib = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        LONG x = edges[i];
        // Both indexes move only forward, because x grows and the spans are sorted.
        while (ia < a.size() && a[ia].right <= x) {
            ++ia;
        }
        while (ib < b.size() && b[ib].right <= x) {
            ++ib;
        }
        bool inA = ia < a.size() && a[ia].left <= x;
        bool inB = ib < b.size() && b[ib].left <= x;
        if (!Inside(inA, inB, op)) {
            continue;
        }
        // Touching pieces are joined, so Or of [0,10) and [5,15) gives the single span [0,15) and
        // not three. SameSpans needs this to recognise equal rows.
        if (!out.empty() && out.back().right == x) {
            out.back().right = edges[i + 1];
        } else {
            out.push_back({x, edges[i + 1]});
        }
    }
}

// Builds the banded rectangles from rows of spans, merging a row into the one above when their spans
// are the same and they touch.
class Builder {
public:
    // Rows must come from top to bottom without overlap. An empty row adds nothing, and the gap it
    // leaves keeps the rows on either side of it apart, since their edges do not touch.
    void AddRow(LONG top, LONG bottom, const std::vector<Span>& spans) {
        if (spans.empty() || bottom <= top) {
            return;
        }
        // The first test is false while there are no rectangles, which keeps back() from being
        // called on an empty vector.
        if (m_lastRowStart < m_rects.size() && m_rects.back().bottom == top && SameSpans(spans)) {
            for (std::size_t i = m_lastRowStart; i < m_rects.size(); ++i) {
                m_rects[i].bottom = bottom;
            }
            return;
        }
        m_lastRowStart = m_rects.size();
        for (const Span& s : spans) {
            m_rects.push_back({s.left, top, s.right, bottom});
        }
    }
    // Moves the rectangles out, so it is the last call on a builder.
    std::vector<RECT> Take() { return std::move(m_rects); }

private:
    bool SameSpans(const std::vector<Span>& spans) const {
        if (m_rects.size() - m_lastRowStart != spans.size()) {
            return false;
        }
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const RECT& r = m_rects[m_lastRowStart + i];
            if (r.left != spans[i].left || r.right != spans[i].right) {
                return false;
            }
        }
        return true;
    }

    std::vector<RECT> m_rects;
    // Index of the first rectangle of the latest band; the band runs from there to the end of
    // m_rects.
    std::size_t m_lastRowStart = 0;
};

void AddBandEdges(const std::vector<RECT>& rects, std::vector<LONG>& edges) {
    for (const RECT& r : rects) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
}

} // namespace

Region::Region(const RECT& rect) {
    if (!IsEmptyRect(rect)) {
        m_rects.push_back(rect);
    }
}

Region Region::FromRects(const RECT* rects, std::size_t count) {
    Region result;
    // Sorted by top and swept band by band with the rectangles that cross the band: a union of n
    // rectangles in O(n log n) plus the spans of each band (a rasterised shape gives one rectangle
    // per row, thousands of them).
    std::vector<RECT> valid;
    valid.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsEmptyRect(rects[i])) {
            valid.push_back(rects[i]);
        }
    }
    // `next` walks this order once, taking in each rectangle when the sweep reaches its top.
    std::sort(valid.begin(), valid.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
    std::vector<LONG> edges;
    AddBandEdges(valid, edges);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Builder builder;
    std::vector<RECT> active;
    std::size_t next = 0;
    std::vector<Span> spans;
    std::vector<Span> merged;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const LONG top = edges[i];
        // Every top and bottom is an edge, so a rectangle that has begun and not yet ended covers
        // the whole band. Rectangles (0,0,10,10) and (5,5,15,15) give the bands 0-5 with [0,10),
        // 5-10 with [0,15) and 10-15 with [5,15).
        active.erase(
            std::remove_if(active.begin(), active.end(), [top](const RECT& r) { return r.bottom <= top; }),
            active.end());
        while (next < valid.size() && valid[next].top <= top) {
            active.push_back(valid[next++]);
        }
        spans.clear();
        for (const RECT& r : active) {
            spans.push_back({r.left, r.right});
        }
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        merged.clear();
        for (const Span& s : spans) {
            if (!merged.empty() && s.left <= merged.back().right) {
                // The maximum matters for nested spans: [5,10) after [0,20) must not shorten it to
                // 10.
                merged.back().right = std::max(merged.back().right, s.right);
            } else {
                merged.push_back(s);
            }
        }
        builder.AddRow(top, edges[i + 1], merged);
    }
    result.m_rects = builder.Take();
    return result;
}

Region Region::Ellipse(const RECT& box) {
    // Corners as large as the box leave no straight edge between them, so the rounded rectangle is
    // an ellipse.
    return RoundRect(box, box.right - box.left, box.bottom - box.top);
}

Region Region::RoundRect(const RECT& box, int cornerWidth, int cornerHeight) {
    Region result;
    LONG width = box.right - box.left;
    LONG height = box.bottom - box.top;
    if (width <= 0 || height <= 0) {
        return result;
    }
    // Negative corner sizes count by magnitude, and sizes beyond the box are cut to it, so
    // opposite corners cannot overlap.
    double cw = std::clamp<double>(std::abs(cornerWidth), 0, width);
    double ch = std::clamp<double>(std::abs(cornerHeight), 0, height);
    double rx = cw / 2;
    double ry = ch / 2;
    Builder builder;
    std::vector<Span> spans(1);
    for (LONG y = 0; y < height; ++y) {
        // Distance of the row's centre from the nearer corner ellipse's centre line.
        double yc = y + 0.5;
        double dy = 0;
        if (yc < ry) {
            dy = ry - yc;
        } else if (yc > height - ry) {
            dy = yc - (height - ry);
        }
        double inset = 0;
        if (dy > 0 && ry > 0) {
            double t = dy / ry;
            // Ellipse equation solved for x. In a 10 by 10 ellipse row 0 has dy 4.5 and t 0.9, so
            // the inset is 5 - 5 * 0.436 = 2.82, rounded to 3, and the row spans 3 to 7. Rows
            // between the corners keep inset 0.
            inset = rx - rx * std::sqrt(std::max(0.0, 1 - t * t));
        }
        LONG in = static_cast<LONG>(std::lround(inset));
        spans[0] = {box.left + in, box.right - in};
        if (spans[0].right > spans[0].left) {
            builder.AddRow(box.top + y, box.top + y + 1, spans);
        }
    }
    result.m_rects = builder.Take();
    return result;
}

RECT Region::Box() const {
    if (m_rects.empty()) {
        return RECT{0, 0, 0, 0};
    }
    // The first rectangle already has the smallest top; the other three sides need the scan.
    RECT box = m_rects.front();
    for (const RECT& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

int Region::Complexity() const {
    if (m_rects.empty()) {
        return NULLREGION;
    }
    // One rectangle is simple; an L shape already takes two and is complex.
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(LONG x, LONG y) const {
    for (const RECT& r : m_rects) {
        if (r.top > y) {
            break;
        }
        if (y < r.bottom && x >= r.left && x < r.right) {
            return true;
        }
    }
    return false;
}

bool Region::Intersects(const RECT& rect) const {
    if (IsEmptyRect(rect)) {
        return false;
    }
    for (const RECT& r : m_rects) {
        if (r.top >= rect.bottom) {
            break;
        }
        // Strict comparisons: rectangles that merely share an edge do not intersect.
        if (r.bottom > rect.top && r.left < rect.right && r.right > rect.left) {
            return true;
        }
    }
    return false;
}

void Region::Offset(LONG dx, LONG dy) {
    // Moving all rectangles alike preserves their order and banding, so nothing is rebuilt.
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

Region Region::Combine(const Region& a, const Region& b, Op op) {
    // Fast paths that keep the common window-model cases cheap.
    if (op == Op::And && (a.IsEmpty() || b.IsEmpty())) {
        return Region();
    }
    // And with an empty side has been dealt with above, so an empty `b` leaves `a` unchanged for
    // Or, Xor and Diff alike. With an empty `a`, Diff has nothing to subtract from and the others
    // give `b`.
    if (b.IsEmpty()) {
        return a;
    }
    if (a.IsEmpty()) {
        return op == Op::Diff ? Region() : b;
    }
    std::vector<LONG> edges;
    AddBandEdges(a.m_rects, edges);
    AddBandEdges(b.m_rects, edges);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Builder builder;
    std::vector<Span> spansA;
    std::vector<Span> spansB;
    std::vector<Span> out;
    // Taking (2,2,6,6) from (0,0,10,10) gives the edges 0, 2, 6, 10 and the rows [0,10), then
    // [0,2) with [6,10), then [0,10): four rectangles.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        SpansAt(a.m_rects, edges[i], spansA);
        SpansAt(b.m_rects, edges[i], spansB);
        CombineSpans(spansA, spansB, op, out);
        builder.AddRow(edges[i], edges[i + 1], out);
    }
    Region result;
    result.m_rects = builder.Take();
    return result;
}

bool Region::operator==(const Region& other) const {
    // Comparing the lists compares the areas, because joined spans and joined rows leave one way
    // to write a given area.
    return std::equal(m_rects.begin(), m_rects.end(), other.m_rects.begin(), other.m_rects.end(),
                      [](const RECT& x, const RECT& y) {
                          return x.left == y.left && x.top == y.top && x.right == y.right &&
                                 x.bottom == y.bottom;
                      });
}

} // namespace platform::gdi

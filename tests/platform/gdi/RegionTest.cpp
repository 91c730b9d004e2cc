/*
 * Tests regions at two levels: the Region value class, and the GDI calls that work on region
 * handles. The random test compares Combine with plain boolean logic point by point, while
 * ExpectBanded checks the shape of the rectangle list. That shape matters because two regions with
 * the same points must also hold the same rectangles to compare equal. The handle tests check
 * return codes as well as points, since GDI reports the complexity of a result (null, simple,
 * complex) or ERROR. They also cover deleted handles and truncated region data.
 */
#include "platform/gdi/Region.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiRegions.h"
#include "platform/gdi/RegionObject.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using platform::gdi::Region;

namespace {

// The banded form: rows sorted and disjoint, rectangles of a row share top and bottom, sorted and
// not touching; vertically touching rows differ.
void ExpectBanded(const Region& region) {
    // Comparing neighbours is enough: each rectangle is non-empty and starts after or below the
    // one before it, so the order carries through the whole list. The ASSERT macros return from
    // this helper alone; the calling test goes on after a failure.
    const auto& rects = region.Rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        ASSERT_LT(r.left, r.right);
        ASSERT_LT(r.top, r.bottom);
        if (i == 0) {
            continue;
        }
        const RECT& p = rects[i - 1];
        // An equal top means the same row, so the bottoms must agree and a gap must lie between
        // the two. Spans 0..5 and 5..9 would fail here, because they should have been joined to
        // 0..9.
        if (p.top == r.top) {
            ASSERT_EQ(p.bottom, r.bottom);
            ASSERT_LT(p.right, r.left) << "rectangles of a row touch or overlap";
        } else {
            // Equality is allowed, since one row may begin exactly where the last one ended.
            ASSERT_LE(p.bottom, r.top) << "rows overlap";
        }
    }
}

// Builds a region from zero to five rectangles on a 25 by 25 grid of coordinates. The small grid
// makes overlaps, shared edges and nesting frequent. Two equal coordinates give an empty rectangle
// and a count of zero gives an empty list, so FromRects meets both cases as well.
Region RandomRegion(std::mt19937& rng) {
    std::uniform_int_distribution<int> coord(0, 24);
    std::uniform_int_distribution<int> count(0, 5);
    std::vector<RECT> rects;
    for (int i = count(rng); i > 0; --i) {
        int a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
        // The corners are drawn in no order, so min and max put them right: 17 and 4 become left 4
        // and right 17.
        rects.push_back(RECT{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)});
    }
    return Region::FromRects(rects.data(), rects.size());
}

} // namespace

TEST(Region, CombineMatchesPointSetsInEveryMode) {
    // The fixed seed repeats the same regions on each run with a given standard library, so a
    // reported round can be reproduced.
    std::mt19937 rng(7);
    const struct {
        Region::Op op;
        // The expected membership of a point, given its membership in the first and second region.
        // The order matters for Diff only.
        bool (*in)(bool, bool);
    } modes[] = {
        {Region::Op::And, [](bool a, bool b) { return a && b; }},
        {Region::Op::Or, [](bool a, bool b) { return a || b; }},
        {Region::Op::Xor, [](bool a, bool b) { return a != b; }},
        {Region::Op::Diff, [](bool a, bool b) { return a && !b; }},
    };
    for (int round = 0; round < 200; ++round) {
        Region a = RandomRegion(rng);
        Region b = RandomRegion(rng);
        // Checking an input before combining separates a fault in FromRects from one in Combine.
        ExpectBanded(a);
        for (const auto& mode : modes) {
            Region c = Region::Combine(a, b, mode.op);
            ExpectBanded(c);
            // Coordinates end at 24 and right and bottom edges are exclusive, so the last point
            // that can be covered is 23. Scanning from -1 to 25 therefore also proves that nothing
            // leaks outside on either side.
            for (int y = -1; y < 26; ++y) {
                for (int x = -1; x < 26; ++x) {
                    ASSERT_EQ(c.Contains(x, y), mode.in(a.Contains(x, y), b.Contains(x, y)))
                        << "round " << round << " op " << static_cast<int>(mode.op) << " at " << x << ","
                        << y;
                }
            }
        }
    }
}

TEST(Region, EqualPointSetsHaveEqualRectangles) {
    // An L shape built two ways.
    RECT parts1[] = {{0, 0, 10, 5}, {0, 5, 5, 10}};
    // The tall bar is split at y 5, where its neighbour ends. In the upper row the touching spans
    // 0..5 and 5..10 join to 0..10, which leaves the same two rectangles as parts1.
    RECT parts2[] = {{0, 0, 5, 10}, {5, 0, 10, 5}};
    Region a = Region::FromRects(parts1, 2);
    Region b = Region::FromRects(parts2, 2);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.Rects().size(), 2u);
    EXPECT_EQ(a.Complexity(), COMPLEXREGION);
    // Rows with the same spans merge: two stacked halves are one rectangle.
    RECT halves[] = {{0, 0, 8, 4}, {0, 4, 8, 9}};
    EXPECT_EQ(Region::FromRects(halves, 2).Complexity(), SIMPLEREGION);
}

TEST(RegionApi, RectRegionHitTestsBoxAndOffset) {
    HRGN rgn = CreateRectRgn(10, 20, 30, 40);
    ASSERT_NE(rgn, nullptr);
    EXPECT_EQ(GetObjectType(rgn), OBJ_REGION);
    EXPECT_TRUE(PtInRegion(rgn, 10, 20));
    EXPECT_TRUE(PtInRegion(rgn, 29, 39));
    EXPECT_FALSE(PtInRegion(rgn, 30, 39)); // right and bottom edges are outside
    EXPECT_FALSE(PtInRegion(rgn, 29, 40));
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 40);
    // Moves the box from (10, 20, 30, 40) to (0, 25, 20, 45).
    EXPECT_EQ(OffsetRgn(rgn, -10, 5), SIMPLEREGION);
    GetRgnBox(rgn, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 25);
    // The probe shares exactly one pixel with the region, (0, 25), because its right and bottom
    // edges are exclusive too.
    RECT probe{-5, 0, 1, 26};
    EXPECT_TRUE(RectInRegion(rgn, &probe));
    // A reversed rectangle is the same rectangle.
    HRGN reversed = CreateRectRgn(20, 45, 0, 25);
    EXPECT_TRUE(EqualRgn(rgn, reversed));
    EXPECT_TRUE(DeleteObject(rgn));
    EXPECT_TRUE(DeleteObject(reversed));
    // The point lay inside the region before the deletion, so a false result can only come from
    // the handle being dead.
    EXPECT_FALSE(PtInRegion(rgn, 5, 30));
    EXPECT_FALSE(DeleteObject(rgn));
    EXPECT_EQ(GetObjectType(rgn), 0u);
}

TEST(RegionApi, CombineRgnModesAndComplexity) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so the destination has to be created first, here
    // as an empty one.
    HRGN dst = CreateRectRgn(0, 0, 0, 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(dst, &box), NULLREGION);
    EXPECT_EQ(CombineRgn(dst, a, b, RGN_AND), SIMPLEREGION);
    GetRgnBox(dst, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    // The overlapping squares give three rows: 0..10 at the top, 0..15 in the middle and 5..15 at
    // the bottom. The point (14, 1) is in their bounding box but in neither square.
    EXPECT_EQ(CombineRgn(dst, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(dst, 14, 14));
    EXPECT_FALSE(PtInRegion(dst, 14, 1));
    EXPECT_EQ(CombineRgn(dst, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(dst, 7, 7));
    // What remains of the first square is an L: the full width above y 5, then columns 0 to 4.
    EXPECT_EQ(CombineRgn(dst, a, b, RGN_DIFF), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(dst, 2, 7));
    EXPECT_FALSE(PtInRegion(dst, 12, 12));
    EXPECT_EQ(CombineRgn(dst, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(dst, a));
    EXPECT_EQ(CombineRgn(dst, a, a, RGN_DIFF), NULLREGION);
    // The destination may be one of the sources.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(a, 14, 14));
    // An unknown mode is an error, and so is a missing second source in a mode that needs one;
    // RGN_COPY above does without it.
    EXPECT_EQ(CombineRgn(dst, a, b, 99), ERROR);
    EXPECT_EQ(CombineRgn(dst, a, nullptr, RGN_AND), ERROR);
    for (HRGN rgn : {a, b, dst}) {
        DeleteObject(rgn);
    }
}

TEST(RegionApi, RoundRectAndEllipseCutTheirCorners) {
    HRGN round = CreateRoundRectRgn(0, 0, 40, 20, 10, 10);
    RECT box;
    EXPECT_EQ(GetRgnBox(round, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 20);
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    EXPECT_FALSE(PtInRegion(round, 39, 0));
    EXPECT_FALSE(PtInRegion(round, 0, 19));
    EXPECT_FALSE(PtInRegion(round, 39, 19));
    EXPECT_TRUE(PtInRegion(round, 5, 0));  // the top edge past the corner
    EXPECT_TRUE(PtInRegion(round, 0, 10)); // the left edge between corners
    EXPECT_TRUE(PtInRegion(round, 2, 2));  // inside the corner's curve
    EXPECT_TRUE(PtInRegion(round, 20, 10));
    // Mirror symmetry.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The last column is 39 and the last row 19, so x mirrors to 39 - x and y to 19 - y.
            ASSERT_EQ(PtInRegion(round, x, y), PtInRegion(round, 39 - x, y)) << x << "," << y;
            ASSERT_EQ(PtInRegion(round, x, y), PtInRegion(round, x, 19 - y)) << x << "," << y;
        }
    }
    // Odd sizes give the ellipse a true centre pixel at (10, 5), so its extremes are the single
    // points tested at the left and top edges.
    HRGN ellipse = CreateEllipticRgn(0, 0, 21, 11);
    EXPECT_TRUE(PtInRegion(ellipse, 10, 5));
    EXPECT_TRUE(PtInRegion(ellipse, 0, 5));
    EXPECT_TRUE(PtInRegion(ellipse, 10, 0));
    EXPECT_FALSE(PtInRegion(ellipse, 1, 1));
    EXPECT_FALSE(PtInRegion(ellipse, 19, 9));
    // A corner ellipse larger than the box is clamped to it: the round rect becomes the ellipse.
    HRGN clamped = CreateRoundRectRgn(0, 0, 21, 11, 100, 100);
    EXPECT_TRUE(EqualRgn(clamped, ellipse));
    for (HRGN rgn : {round, ellipse, clamped}) {
        DeleteObject(rgn);
    }
}

TEST(RegionApi, RegionDataRoundTripsAndIsBoundsChecked) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(20, 5, 30, 30);
    CombineRgn(a, a, b, RGN_OR);
    // Without a buffer the call returns the size needed. Rows break at y 5 and 10: one rectangle,
    // then two, then one.
    DWORD size = GetRegionData(a, 0, nullptr);
    ASSERT_EQ(size, sizeof(RGNDATAHEADER) + 4 * sizeof(RECT)); // three rows, the middle one of two
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    // A buffer one byte too small yields 0 rather than partial data.
    EXPECT_EQ(GetRegionData(a, size - 1, data), 0u);
    EXPECT_EQ(GetRegionData(a, size, data), size);
    EXPECT_EQ(data->rdh.nCount, 4u);
    EXPECT_EQ(data->rdh.rcBound.right, 30);
    HRGN copy = ExtCreateRegion(nullptr, size, data);
    EXPECT_TRUE(EqualRgn(copy, a));
    // A count of rectangles beyond the bytes given reads only what the bytes hold.
    data->rdh.nCount = 1000;
    // The size has room for the header and one rectangle, so the result is the first row alone,
    // (0, 0, 10, 5), whatever nCount claims.
    HRGN cut = ExtCreateRegion(nullptr, sizeof(RGNDATAHEADER) + sizeof(RECT), data);
    ASSERT_NE(cut, nullptr);
    RECT box;
    GetRgnBox(cut, &box);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 5);
    // Four bytes cannot hold even the header.
    EXPECT_EQ(ExtCreateRegion(nullptr, 4, data), nullptr);
    // Scaled by two and moved.
    data->rdh.nCount = 4;
    XFORM xform{2, 0, 0, 2, 1, 1};
    // Each coordinate v becomes 2v + 1, so left 0 maps to 1, and right and bottom 30 map to 61.
    HRGN scaled = ExtCreateRegion(&xform, size, data);
    GetRgnBox(scaled, &box);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 61);
    EXPECT_EQ(box.bottom, 61);
    for (HRGN rgn : {a, b, copy, cut, scaled}) {
        DeleteObject(rgn);
    }
}

TEST(RegionApi, InternalViewSharesTheHandlesRegion) {
    // The two squares share a row but leave columns 4 to 7 free, so the union keeps two
    // rectangles.
    HRGN rgn = platform::gdi::NewRegionHandle(Region(0, 0, 4, 4).Union(Region(8, 0, 12, 4)));
    const Region* view = platform::gdi::RegionOf(rgn);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Rects().size(), 2u);
    EXPECT_TRUE(PtInRegion(rgn, 9, 1));
    // A value that is no region handle gives null, so callers have to check the result before
    // using it.
    EXPECT_EQ(platform::gdi::RegionOf(reinterpret_cast<HRGN>(0x1234)), nullptr);
    DeleteObject(rgn);
}

// The drawing layer's two workhorses at 1920 x 1080 between memory bitmaps: a whole-surface
// SRCCOPY and a solid FillRect, each against cairo doing the same (its floor) and memcpy/memset
// (memory speed). The target is twice cairo's time.
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <thread> // the clocks (<chrono> itself does not build with the GBK execution set)
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kTargetRatio = 2.0;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct Memory {
    Memory() {
        // The bitmap is made from the screen's DC because a new memory DC starts with a 1 x 1
        // monochrome bitmap, and one compatible with that would be monochrome too.
        const HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        old = SelectObject(dc, bitmap);
        ReleaseDC(nullptr, screen);
    }
    ~Memory() {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

struct CairoPair {
    // Members are initialised in declaration order, so target exists by the time cairo_create
    // takes it.
    CairoPair()
        : source(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
          target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)), cr(cairo_create(target)) {}
    ~CairoPair() {
        cairo_destroy(cr);
        cairo_surface_destroy(target);
        cairo_surface_destroy(source);
    }
    cairo_surface_t* source;
    cairo_surface_t* target;
    cairo_t* cr;
};

// Interleaves the three and reports each with the ratios.
template <class Gdi, class Cairo, class Raw>
void Compare(benchmark::State& state, Gdi&& gdi, Cairo&& cairo, Raw&& raw) {
    // One untimed call each keeps first-use costs, such as page faults, out of the sums.
    gdi();
    cairo();
    raw();
    double gdiNs = 0;
    double cairoNs = 0;
    double rawNs = 0;
    // The library's own time spans all three calls; the time of each one is in the counters below.
    for (auto _ : state) {
        auto start = Clock::now();
        gdi();
        gdiNs += Since(start);
        start = Clock::now();
        cairo();
        cairoNs += Since(start);
        start = Clock::now();
        raw();
        rawNs += Since(start);
    }
    const double n = static_cast<double>(state.iterations());
    // Nanoseconds summed over n rounds: 1.5e9 over 500 rounds is 3e6 a round, or 3 ms.
    state.counters["ms"] = gdiNs / n / 1e6;
    state.counters["floor_ms"] = cairoNs / n / 1e6;
    state.counters["memory_ms"] = rawNs / n / 1e6;
    state.counters["ratio_to_floor"] = cairoNs > 0 ? gdiNs / cairoNs : 0;
    state.counters["ratio_to_memory"] = rawNs > 0 ? gdiNs / rawNs : 0;
    state.counters["target_ratio"] = kTargetRatio;
}

void BM_CopyWholeSurface(benchmark::State& state) {
    Memory from;
    Memory to;
    CairoPair pair;
    // 2,073,600 values of four bytes, 8,294,400 bytes in all, as much pixel data as an RGB24
    // surface of this size holds.
    std::vector<std::uint32_t> a(static_cast<std::size_t>(kWidth) * kHeight, 1);
    std::vector<std::uint32_t> b(a.size(), 2);
    Compare(
        state, [&] { BitBlt(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, SRCCOPY); },
        [&] {
            // SOURCE overwrites the target without blending, as SRCCOPY does.
            cairo_set_operator(pair.cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(pair.cr, pair.source, 0, 0);
            cairo_paint(pair.cr);
            cairo_surface_flush(pair.target);
        },
        [&] {
            std::memcpy(b.data(), a.data(), a.size() * sizeof(std::uint32_t));
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_CopyWholeSurface)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillWholeSurface(benchmark::State& state) {
    Memory to;
    CairoPair pair;
    std::vector<std::uint32_t> b(static_cast<std::size_t>(kWidth) * kHeight, 2);
    const HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
    // A RECT's right and bottom edges are exclusive, so these values reach the last column and
    // row.
    const RECT all{0, 0, kWidth, kHeight};
    Compare(
        state, [&] { FillRect(to.dc, &all, brush); },
        [&] {
            cairo_set_operator(pair.cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(pair.cr, 12 / 255.0, 34 / 255.0, 56 / 255.0);
            cairo_paint(pair.cr);
            cairo_surface_flush(pair.target);
        },
        [&] {
            // The brush's colour as one pixel: 12, 34 and 56 are 0C, 22 and 38 in hex, under a top
            // byte of FF.
            std::fill(b.begin(), b.end(), 0xFF0C2238u);
            benchmark::ClobberMemory();
        });
    DeleteObject(brush);
}
BENCHMARK(BM_FillWholeSurface)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

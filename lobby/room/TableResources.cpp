/*
 * Draws the built-in table pictures and marks by computing each pixel's colour from its
 * coordinates, and puts them into the resource store under their identifiers. The five tables
 * share one function that differs only by chair count; the marks have a small function each. The
 * registration runs once, and a second thread calling meanwhile waits until it is done.
 */
#include "lobby/room/TableResources.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/ResourceStore.h"

#include <cmath>
#include <functional>
#include <mutex>
#include <numbers>

namespace {

constexpr COLORREF kBackground = RGB(36, 96, 140);
constexpr COLORREF kCloth = RGB(40, 140, 70);
constexpr COLORREF kRim = RGB(120, 70, 30);
constexpr COLORREF kChair = RGB(70, 130, 180);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kTeal = RGB(0, 128, 128);

void Register(UINT id, int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    platform::gdi::ResourceStore::Instance().AddPixels(nullptr, MAKEINTRESOURCE(id), width, height, pixel);
}

// A round table with its chairs evenly round it, the first at the top.
COLORREF TablePixel(int chairs, int x, int y) {
    const double c = TABLE_PICTURE_SIZE / 2.0;
    const double dx = x + 0.5 - c, dy = y + 0.5 - c;
    const double r = std::sqrt(dx * dx + dy * dy);
    // The disc is tested before the chairs and so covers the chair corners that reach into it, as
    // happens with six chairs.
    if (r < 36) {
        return kCloth;
    }
    if (r < 40) {
        return kRim;
    }
    for (int i = 0; i < chairs; ++i) {
        // The quarter turn taken off puts chair 0 at the top, and as y grows downwards the others
        // follow clockwise. Of four chairs, chair 1 has angle 0 and its centre at (158, 100).
        const double a = 2 * std::numbers::pi * i / chairs - std::numbers::pi / 2;
        const double cx = c + 58 * std::cos(a), cy = c + 58 * std::sin(a);
        if (std::abs(x + 0.5 - cx) < 17 && std::abs(y + 0.5 - cy) < 17) {
            return kChair;
        }
    }
    return kBackground;
}

} // namespace

void RegisterTableResources() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The identifiers do not follow the chair counts: six chairs have 155, two have 156.
        const std::pair<UINT, int> tables[] = {
            {IDB_TABLE_2, 2}, {IDB_TABLE_3, 3}, {IDB_TABLE_4, 4}, {IDB_TABLE_5, 5}, {IDB_TABLE_6, 6}};
        for (const auto& [id, chairs] : tables) {
            Register(id, TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE,
                     [n = chairs](int x, int y) { return TablePixel(n, x, y); });
        }
        // A green tick on magenta.
        Register(IDB_TABLE_READY, 16, 16, [](int x, int y) {
            // Two strokes three pixels thick, which meet at (6, 11).
            const bool down = std::abs(y - (x + 6)) <= 1 && x >= 2 && x <= 6;
            const bool up = std::abs(y - (16 - x)) <= 1 && x >= 6 && x <= 14;
            return down || up ? RGB(20, 200, 40) : kMagenta;
        });
        // A padlock: the shackle and the body.
        Register(IDB_TABLE_LOCK, 16, 18, [](int x, int y) {
            const double dx = x - 7.5, dy = y - 7.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (y >= 8) {
                return x >= 1 && x <= 14 ? RGB(220, 170, 30) : RGB(60, 60, 60);
            }
            return y < 8 && r >= 3.5 && r <= 5.5 ? RGB(170, 170, 170) : RGB(60, 60, 60);
        });
        // "Playing": a red disc on teal.
        Register(IDB_TABLE_BEGIN, 36, 36, [](int x, int y) {
            const double dx = x - 17.5, dy = y - 17.5;
            return dx * dx + dy * dy < 16 * 16 ? RGB(220, 50, 40) : kTeal;
        });
    });
}

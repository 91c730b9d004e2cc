/*
 * Draws bitmaps and text for the skin and turns a bitmap's outline into a region. The copying
 * functions select the source bitmap into a temporary memory DC held by BitmapSource, which undoes
 * the selection when they return. RegionFromBitmap reads the pixels itself, collects the runs that
 * survive the key-colour test and hands them in batches to AddRuns. Settings changed on the target
 * DC are put back, and no state is kept between calls.
 */
#include "platform/skin/SkinDraw.h"

#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

#include <algorithm>
#include <vector>

namespace platform::skin {

namespace {

// How many rectangles of a bitmap's shape go into one region record.
constexpr std::size_t kRegionBatch = 2000;

// A channel of the key colour and the tolerance above it.
struct KeyRange {
    int low;
    int high;
    // Both ends match. A key of 250 with a tolerance of 10 gives 250 to 255, the sum 260 being
    // capped.
    KeyRange(int key, int tolerance) : low(key), high(std::min(255, key + tolerance)) {}
    bool Holds(DWORD value) const {
        return static_cast<int>(value) >= low && static_cast<int>(value) <= high;
    }
};

// The rectangles as one more region, combined (OR) into `result`, which is created by the first.
void AddRuns(HRGN& result, const std::vector<RECT>& runs) {
    if (runs.empty()) {
        return;
    }
    // A region record is a header followed directly by its rectangles, so both share one buffer.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    region->rdh.dwSize = sizeof(RGNDATAHEADER);
    region->rdh.iType = RDH_RECTANGLES;
    region->rdh.nCount = static_cast<DWORD>(runs.size());
    region->rdh.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    RECT bound = runs.front();
    for (const RECT& run : runs) {
        bound.left = std::min(bound.left, run.left);
        bound.top = std::min(bound.top, run.top);
        bound.right = std::max(bound.right, run.right);
        bound.bottom = std::max(bound.bottom, run.bottom);
    }
    region->rdh.rcBound = bound;
    std::copy(runs.begin(), runs.end(), reinterpret_cast<RECT*>(region->Buffer));
    HRGN part = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region);
    if (part == nullptr) {
        return;
    }
    // The first part becomes the result itself; a later one is merged into it and then freed, so a
    // single handle is left to own.
    if (result == nullptr) {
        result = part;
    } else {
        CombineRgn(result, result, part, RGN_OR);
        DeleteObject(part);
    }
}

// A memory device with the bitmap selected, for the length of one drawing.
class BitmapSource {
public:
    BitmapSource(HDC compatible, HBITMAP bitmap) : m_dc(CreateCompatibleDC(compatible)) {
        if (m_dc != nullptr) {
            m_old = SelectObject(m_dc, bitmap);
        }
    }
    ~BitmapSource() {
        if (m_dc != nullptr) {
            // The bitmap has to leave the DC before the DC goes: it still belongs to the caller,
            // and GDI lets it be selected into just one DC at a time.
            SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
    }
    BitmapSource(const BitmapSource&) = delete;
    BitmapSource& operator=(const BitmapSource&) = delete;

    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

int Width(const RECT& r) {
    return r.right - r.left;
}

int Height(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) {
        return SIZE{0, 0};
    }
    return SIZE{info.bmWidth, info.bmHeight};
}

BOOL DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& target, const RECT& source, DWORD rop) {
    if (dc == nullptr || bitmap == nullptr) {
        return FALSE;
    }
    BitmapSource src(dc, bitmap);
    if (Width(target) == Width(source) && Height(target) == Height(source)) {
        return ::BitBlt(dc, target.left, target.top, Width(target), Height(target), src.dc(), source.left,
                        source.top, rop);
    }
    // COLORONCOLOR drops surplus rows and columns instead of combining their bits, which would
    // spoil the colours of a shrunken picture.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    const BOOL done = StretchBlt(dc, target.left, target.top, Width(target), Height(target), src.dc(),
                                 source.left, source.top, Width(source), Height(source), rop);
    SetStretchBltMode(dc, oldMode);
    return done;
}

BOOL DrawBitmapKeyed(HDC dc, HBITMAP bitmap, const RECT& target, const RECT& source, COLORREF key) {
    if (dc == nullptr || bitmap == nullptr) {
        return FALSE;
    }
    BitmapSource src(dc, bitmap);
    return TransparentBlt(dc, target.left, target.top, Width(target), Height(target), src.dc(), source.left,
                          source.top, Width(source), Height(source), key);
}

BOOL TileBitmap(HDC dc, HBITMAP bitmap, const RECT& target) {
    const SIZE size = BitmapSize(bitmap);
    // A size of zero is refused because it is the step of both loops below, which would then not
    // end.
    if (dc == nullptr || size.cx <= 0 || size.cy <= 0) {
        return FALSE;
    }
    BitmapSource src(dc, bitmap);
    for (int y = target.top; y < target.bottom; y += size.cy) {
        const int cy = std::min<int>(size.cy, target.bottom - y);
        for (int x = target.left; x < target.right; x += size.cx) {
            // A 30-pixel bitmap over a target 100 wide is copied at 0, 30, 60 and 90, the last
            // copy 10 wide.
            const int cx = std::min<int>(size.cx, target.right - x);
            ::BitBlt(dc, x, y, cx, cy, src.dc(), 0, 0, SRCCOPY);
        }
    }
    return TRUE;
}

// `area` goes straight to DrawText, which writes the measured size into it when the format has
// DT_CALCRECT.
void DrawSkinText(HDC dc, LPCSTR text, int length, RECT* area, COLORREF colour, UINT format) {
    const HGDIOBJ oldFont = SelectObject(dc, CSkinResource::m_HFont);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawText(dc, text, length, area, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance) {
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    // A negative height asks for the top row first, so row y of the buffer is row y of the region.
    // At 32 bits a row needs no padding, so width times height DWORDs are enough.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels(static_cast<std::size_t>(size.cx) * size.cy);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != size.cy) {
        return nullptr;
    }
    // 32-bit pixels are 0x00RRGGBB; the channels of COLORREF are the other way round.
    const KeyRange red{GetRValue(key), GetRValue(tolerance)};
    const KeyRange green{GetGValue(key), GetGValue(tolerance)};
    const KeyRange blue{GetBValue(key), GetBValue(tolerance)};
    auto leftOut = [&](DWORD pixel) {
        return red.Holds((pixel >> 16) & 0xFF) && green.Holds((pixel >> 8) & 0xFF) &&
               blue.Holds(pixel & 0xFF);
    };
    HRGN result = nullptr;
    std::vector<RECT> runs;
    runs.reserve(kRegionBatch);
    for (int y = 0; y < size.cy; ++y) {
        const DWORD* row = pixels.data() + static_cast<std::size_t>(y) * size.cx;
        // Each pass skips left-out pixels, then measures one run. With pixels 2 to 4 kept in a row
        // of six, the run has left 2 and right 5, as the right edge is exclusive.
        for (int x = 0; x < size.cx;) {
            while (x < size.cx && leftOut(row[x])) {
                ++x;
            }
            const int start = x;
            while (x < size.cx && !leftOut(row[x])) {
                ++x;
            }
            if (x > start) {
                runs.push_back(RECT{start, y, x, y + 1});
            }
            // A pass adds at most one run, so the size cannot step over the limit and equality is
            // enough.
            if (runs.size() == kRegionBatch) {
                AddRuns(result, runs);
                runs.clear();
            }
        }
    }
    // Adds the remainder below a full batch. If no run was found the result is still null, and an
    // empty region is returned in its place; the caller owns either.
    AddRuns(result, runs);
    return result != nullptr ? result : CreateRectRgn(0, 0, 0, 0);
}

void InvertHalftone(HDC dc, const RECT& rect) {
    if (dc == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    // Neighbouring rows are shifted by one pixel, giving a checkerboard. With a DC's default black
    // text and white background colours, the white half inverts what is below it and the black
    // half leaves it.
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kPattern);
    const HBRUSH brush = CreatePatternBrush(pattern);
    const HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATINVERT);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(pattern);
}

} // namespace platform::skin

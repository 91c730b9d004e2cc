/*
 * Implements a progress bar as one message switch over a small object that holds the range,
 * position, step and colours. Messages that move the position go through SetPos, which keeps it
 * within the range and asks for a repaint when it changes. Painting then works out the filled
 * length afresh from the range, the position and the window's current size and style, so nothing
 * drawn is cached.
 */
#include "platform/controls/ProgressControl.h"

#include "platform/controls/ControlWindow.h"
#include "platform/controls/ImageListApi.h"
#include "platform/controls/ProgressTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kBlockGap = 2;

class ProgressBar {
public:
    explicit ProgressBar(HWND hWnd) : m_hWnd(hWnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Sets the position within the range and repaints; returns the previous one.
    int SetPos(int pos) {
        const int previous = m_pos;
        // The upper bound is raised to m_low because std::clamp is undefined when its bounds are
        // reversed; a range of 50 to 10 pins the position at 50.
        m_pos = std::clamp(pos, m_low, std::max(m_high, m_low));
        if (m_pos != previous) {
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return previous;
    }
    void Paint();

    HWND m_hWnd;
    int m_low = 0;
    int m_high = 100;
    // Written in SetPos alone, which is what keeps it inside the range.
    int m_pos = 0;
    int m_step = 10;
    // CLR_DEFAULT stands for the system colour, looked up at each paint.
    COLORREF m_bar = CLR_DEFAULT;
    COLORREF m_background = CLR_DEFAULT;
};

void ProgressBar::Paint() {
    PAINTSTRUCT ps{};
    // BeginPaint validates the update region, so it and EndPaint run even when no device context
    // comes back; otherwise WM_PAINT would keep arriving.
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc != nullptr) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        FillSolid(dc, client, m_background == CLR_DEFAULT ? ::GetSysColor(COLOR_BTNFACE) : m_background);
        ::DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
        RECT inside = client;
        ::InflateRect(&inside, -2, -2);
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
        const bool vertical = (style & PBS_VERTICAL) != 0;
        const int length = vertical ? inside.bottom - inside.top : inside.right - inside.left;
        // At least 1, so that an empty range does not divide by zero below.
        const int span = std::max(m_high - m_low, 1);
        // Widened before multiplying so that a long bar with a large range does not overflow int.
        // With a length of 200 and position 30 in 0 to 100, 60 pixels are filled.
        const int filled = static_cast<int>(static_cast<long long>(length) * (m_pos - m_low) / span);
        const COLORREF bar = m_bar == CLR_DEFAULT ? ::GetSysColor(COLOR_HIGHLIGHT) : m_bar;
        const int thickness = vertical ? inside.right - inside.left : inside.bottom - inside.top;
        // A block is two thirds of the bar's thickness: 15 pixels thick gives blocks of 10,
        // starting at 0, 12, 24 and so on with the gap. A smooth bar is one block of the full
        // length, so the loop runs at most once.
        const int block = (style & PBS_SMOOTH) != 0 ? length : std::max(thickness * 2 / 3, 1);
        for (int at = 0; at < filled; at += block + ((style & PBS_SMOOTH) != 0 ? 0 : kBlockGap)) {
            // The last block is cut at the filled length: with 55 filled, the block starting at 48
            // ends at 55.
            const int end = std::min(at + block, filled);
            // A vertical bar grows upwards, so its offsets are taken from the bottom edge.
            const RECT piece = vertical
                                   ? RECT{inside.left, inside.bottom - end, inside.right, inside.bottom - at}
                                   : RECT{inside.left + at, inside.top, inside.left + end, inside.bottom};
            FillSolid(dc, piece, bar);
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT ProgressBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, because Paint fills the whole client area itself;
        // erasing first would flicker.
        return 1;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        // The old range is packed as two 16-bit words, so larger limits are cut in this answer.
        const LRESULT previous = MAKELPARAM(static_cast<WORD>(m_low), static_cast<WORD>(m_high));
        if (message == PBM_SETRANGE) {
            // The words are read as unsigned, so a negative limit has to come through
            // PBM_SETRANGE32.
            m_low = LOWORD(static_cast<DWORD_PTR>(lParam));
            m_high = HIWORD(static_cast<DWORD_PTR>(lParam));
        } else {
            m_low = static_cast<int>(wParam);
            m_high = static_cast<int>(lParam);
        }
        // Brings the old position into the new range. The repaint after it is still needed, since
        // SetPos asks for none when the position stays the same although the filled share may have
        // changed.
        SetPos(m_pos);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return previous;
    }
    case PBM_GETRANGE: {
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
            *range = {m_low, m_high};
        }
        return wParam != 0 ? m_low : m_high;
    }
    case PBM_SETPOS:
        return SetPos(static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPos(m_pos + static_cast<int>(wParam));
    case PBM_GETPOS:
        return m_pos;
    case PBM_SETSTEP: {
        const int previous = m_step;
        m_step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning, as the control does.
        const int next = m_pos + m_step;
        // With a range of 0 to 100, position 95 and step 10, next is 105 and the bar restarts at
        // 5. SetPos still clamps the result, so a negative step stops at m_low.
        return SetPos(next > m_high ? m_low + (next - m_high) : next);
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
        COLORREF& color = message == PBM_SETBARCOLOR ? m_bar : m_background;
        const COLORREF previous = color;
        color = static_cast<COLORREF>(lParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return static_cast<LRESULT>(previous);
    }
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ProgressWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<ProgressBar>(hWnd, message, wParam, lParam);
}

} // namespace platform

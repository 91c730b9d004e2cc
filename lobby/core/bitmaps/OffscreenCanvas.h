#pragma once
// A memory device with a bitmap of a client area's size (at least 1 x 1) selected into it, for
// painting without flicker; both go when the canvas goes.

#include "platform/gdi/Gdi.h"

#include <algorithm>

class COffscreenCanvas {
public:
    COffscreenCanvas(HDC screen, const RECT& client)
        : m_hDC(CreateCompatibleDC(screen)),
          m_hBitmap(CreateCompatibleBitmap(screen, std::max(1L, static_cast<long>(client.right)),
                                           std::max(1L, static_cast<long>(client.bottom)))),
          m_hOld(SelectObject(m_hDC, m_hBitmap)) {}
    ~COffscreenCanvas() {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDC);
    }
    COffscreenCanvas(const COffscreenCanvas&) = delete;
    COffscreenCanvas& operator=(const COffscreenCanvas&) = delete;

    HDC GetDC() const { return m_hDC; }

private:
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

#pragma once
// The framework's device context: a handle holder that the drawing functions are called through.

#include "platform/base/Types.h"

class CBitmap;

class CDC {
public:
    HDC m_hDC = nullptr;

    CDC() = default;
    explicit CDC(HDC dc) : m_hDC(dc) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC dc) {
        m_hDC = dc;
        return dc != nullptr;
    }
    HDC Detach() {
        HDC dc = m_hDC;
        m_hDC = nullptr;
        return dc;
    }
    // Selects the bitmap (into a memory device) and returns the one it replaces; null on failure.
    CBitmap* SelectObject(CBitmap* pBitmap);
};

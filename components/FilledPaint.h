#pragma once
// A component window's WM_PAINT: begun when made and ended when it goes, the client area filled with
// one colour first and text drawn transparent over it. Nothing is drawn when the paint has no DC.

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowGeometry.h"

class CFilledPaint {
public:
    CFilledPaint(HWND hwnd, COLORREF back) : m_hWnd(hwnd), m_hDC(BeginPaint(hwnd, &m_Paint)) {
        GetClientRect(hwnd, &m_rcClient);
        if (m_hDC != nullptr) {
            const HBRUSH brush = CreateSolidBrush(back);
            FillRect(m_hDC, &m_rcClient, brush);
            DeleteObject(brush);
            SetBkMode(m_hDC, TRANSPARENT);
        }
    }
    ~CFilledPaint() { EndPaint(m_hWnd, &m_Paint); }
    CFilledPaint(const CFilledPaint&) = delete;
    CFilledPaint& operator=(const CFilledPaint&) = delete;

    HDC GetDC() const { return m_hDC; }
    const RECT& Client() const { return m_rcClient; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_Paint{};
    HDC m_hDC;
    RECT m_rcClient{};
};

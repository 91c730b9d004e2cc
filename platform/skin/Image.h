#pragma once
// The frame's image class: a bitmap from a file or a bitmap resource with its size in public
// members, drawn copied or stretched, colour-keyed, or tiled over a rectangle.
//
// Sizes of 0 in the drawing calls mean the image's own width or height.

#include "platform/skin/ImageEx.h"

class CImage {
public:
    int m_nWidth = 0;
    int m_nHeight = 0;

    BOOL LoadImage(LPCSTR path);
    BOOL LoadBitmap(UINT nIDResource, HINSTANCE hInstance);
    BOOL IsNull() { return m_image.IsNull(); }

    BOOL DrawImage(CDC* pDC, int x, int y, int cx = 0, int cy = 0, int xSrc = 0, int ySrc = 0, int cxSrc = 0,
                   int cySrc = 0);
    // Copies the source rectangle at (x, y) in its own size, leaving out the colour `key`.
    BOOL TransDraw(CDC* pDC, COLORREF key, int x, int y, int xSrc, int ySrc, int cx, int cy);
    // Both repeat the image from the rectangle's top-left corner until it is covered.
    BOOL TitleDrawImage(CDC* pDC, int x, int y, int cx, int cy);
    BOOL TitleBitmap(CDC* pDC, const RECT& rect);

    void Attach(HBITMAP bitmap);
    HBITMAP Detach();
    operator HBITMAP() { return m_image.GetBitmap(); }

private:
    BOOL Took(BOOL loaded);

    CImageEx m_image;
};

/*
 * Forwards the image calls to a CImageEx and copies its size into the public members after each
 * load, attach or detach, so callers read the size without a call.
 */
#include "platform/skin/Image.h"

BOOL CImage::Took(BOOL loaded) {
    m_nWidth = m_image.GetWidth();
    m_nHeight = m_image.GetHeight();
    return loaded;
}

BOOL CImage::LoadImage(LPCSTR path) {
    return Took(m_image.LoadImage(path));
}

BOOL CImage::LoadBitmap(UINT nIDResource, HINSTANCE hInstance) {
    return Took(m_image.LoadImage(nIDResource, hInstance));
}

BOOL CImage::DrawImage(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc) {
    return m_image.DrawImage(pDC, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
}

BOOL CImage::TransDraw(CDC* pDC, COLORREF key, int x, int y, int xSrc, int ySrc, int cx, int cy) {
    return m_image.DrawImageTrans(pDC, key, x, y, cx, cy, xSrc, ySrc, cx, cy);
}

BOOL CImage::TitleDrawImage(CDC* pDC, int x, int y, int cx, int cy) {
    return m_image.TileDrawImage(pDC, x, y, cx, cy);
}

// Turns the rectangle's edges into a position and a size: left 10 and right 110 give a width of
// 100.
BOOL CImage::TitleBitmap(CDC* pDC, const RECT& rect) {
    return m_image.TileDrawImage(pDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CImage::Attach(HBITMAP bitmap) {
    m_image.Attach(bitmap);
    Took(TRUE);
}

HBITMAP CImage::Detach() {
    HBITMAP bitmap = m_image.Detach();
    // The image is empty now, so this sets both size members to 0.
    Took(TRUE);
    return bitmap;
}

/*
 * Owns one GDI bitmap with its cached size and draws it through the platform::skin helpers.
 * Loaded, created and handed-over bitmaps come in through Attach; an image with load information
 * gets its bitmap from EnsureLoaded, which the drawing calls and the getters for size and handle
 * run first. The lock count decides when such a bitmap is dropped again, while the path stays for
 * the next use.
 */
#include "platform/skin/ImageEx.h"

#include "platform/skin/SkinDraw.h"

using platform::skin::BitmapSize;

CImageEx::~CImageEx() {
    Free();
}

void CImageEx::Free() {
    if (m_hBitmap != nullptr) {
        DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
    }
    m_size = SIZE{0, 0};
}

// Turns load information off, so that a later unlock does not free a bitmap that the stored path
// could not bring back.
void CImageEx::Attach(HBITMAP bitmap) {
    Free();
    m_bLoadInfo = false;
    m_hBitmap = bitmap;
    m_size = BitmapSize(bitmap);
}

// Clears the handle without deleting it, since the caller owns the bitmap now. Load information
// stays set, so an image that has it reads its file again at the next use.
HBITMAP CImageEx::Detach() {
    HBITMAP bitmap = m_hBitmap;
    m_hBitmap = nullptr;
    m_size = SIZE{0, 0};
    return bitmap;
}

BOOL CImageEx::LoadImage(LPCSTR path) {
    Attach(path != nullptr
               ? static_cast<HBITMAP>(::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))
               : nullptr);
    return m_hBitmap != nullptr;
}

BOOL CImageEx::LoadImage(UINT nIDResource, HINSTANCE hInstance) {
    Attach(static_cast<HBITMAP>(::LoadImage(hInstance, MAKEINTRESOURCE(nIDResource), IMAGE_BITMAP, 0, 0, 0)));
    return m_hBitmap != nullptr;
}

BOOL CImageEx::SetLoadInfo(LPCSTR path, BOOL bLoadOnUse) {
    Free();
    m_strLoadPath = path != nullptr ? path : "";
    m_bLoadInfo = true;
    return bLoadOnUse ? TRUE : static_cast<BOOL>(EnsureLoaded());
}

// Does nothing while a bitmap is held. After a failed load the handle is still null, so the next
// use tries the file again.
bool CImageEx::EnsureLoaded() {
    if (m_hBitmap == nullptr && m_bLoadInfo && !m_strLoadPath.empty()) {
        m_hBitmap = static_cast<HBITMAP>(
            ::LoadImage(nullptr, m_strLoadPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        m_size = BitmapSize(m_hBitmap);
    }
    return m_hBitmap != nullptr;
}

HBITMAP CImageEx::GetBitmap() {
    EnsureLoaded();
    return m_hBitmap;
}

BOOL CImageEx::IsNull() {
    return !EnsureLoaded();
}

int CImageEx::GetWidth() {
    EnsureLoaded();
    return m_size.cx;
}

int CImageEx::GetHeight() {
    EnsureLoaded();
    return m_size.cy;
}

// Width and height are replaced separately: for a 32 by 16 image, Area(5, 5, 0, 40) gives right 5
// + 32 = 37 and bottom 5 + 40 = 45. It reads m_size as it stands, so callers run EnsureLoaded
// first.
RECT CImageEx::Area(int x, int y, int cx, int cy) const {
    return RECT{x, y, x + (cx != 0 ? cx : m_size.cx), y + (cy != 0 ? cy : m_size.cy)};
}

BOOL CImageEx::DrawImage(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc) {
    if (pDC == nullptr || !EnsureLoaded()) {
        return FALSE;
    }
    return platform::skin::DrawBitmap(*pDC, m_hBitmap, Area(x, y, cx, cy), Area(xSrc, ySrc, cxSrc, cySrc));
}

BOOL CImageEx::DrawImageTrans(CDC* pDC, COLORREF key, int x, int y, int cx, int cy, int xSrc, int ySrc,
                              int cxSrc, int cySrc) {
    if (pDC == nullptr || !EnsureLoaded()) {
        return FALSE;
    }
    return platform::skin::DrawBitmapKeyed(*pDC, m_hBitmap, Area(x, y, cx, cy),
                                           Area(xSrc, ySrc, cxSrc, cySrc), key);
}

BOOL CImageEx::DrawImageTrans(CDC* pDC, COLORREF key, const RECT& target, const RECT& source) {
    return DrawImageTrans(pDC, key, target.left, target.top, target.right - target.left,
                          target.bottom - target.top, source.left, source.top, source.right - source.left,
                          source.bottom - source.top);
}

BOOL CImageEx::BitBlt(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD rop) {
    if (pDC == nullptr || !EnsureLoaded()) {
        return FALSE;
    }
    const RECT target = Area(x, y, cx, cy);
    // The source takes the target's size after zeros were replaced, so both rectangles match and
    // nothing is stretched.
    const RECT source{xSrc, ySrc, xSrc + (target.right - target.left), ySrc + (target.bottom - target.top)};
    return platform::skin::DrawBitmap(*pDC, m_hBitmap, target, source, rop);
}

BOOL CImageEx::TileDrawImage(CDC* pDC, int x, int y, int cx, int cy) {
    if (pDC == nullptr || !EnsureLoaded()) {
        return FALSE;
    }
    return platform::skin::TileBitmap(*pDC, m_hBitmap, RECT{x, y, x + cx, y + cy});
}

BOOL CImageEx::CreateImage(int cx, int cy) {
    // A width or height of 0 or less empties the image and returns FALSE.
    Attach(cx > 0 && cy > 0 ? CreateBitmap(cx, cy, 1, 32, nullptr) : nullptr);
    return m_hBitmap != nullptr;
}

void CImageEx::DestroyImage() {
    Free();
    m_bLoadInfo = false;
    m_strLoadPath.clear();
}

int CImageEx::LockResource() {
    EnsureLoaded();
    return ++m_nLockCount;
}

int CImageEx::UnLockResource() {
    // Only the step from 1 to 0 frees the bitmap, and only with load information; an extra call at
    // 0 changes nothing.
    if (m_nLockCount > 0 && --m_nLockCount == 0 && m_bLoadInfo) {
        Free();
    }
    return m_nLockCount;
}

#pragma once
// The skinned library's image: a bitmap loaded from a file (BMP, PNG ...) or a bitmap resource,
// drawn copied, stretched, colour-keyed or tiled. With load information it loads itself at its
// first use, and while a CImageHandle holds it; when the last handle goes it lets go of the bitmap
// again and keeps only where it comes from.
//
// Sizes of 0 in the drawing calls mean the image's own width or height.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/mfc/Bitmap.h"
#include "platform/mfc/DC.h"
#include "platform/skin/GDIResource.h"

#include <string>

class CImageEx : public IGDIResource {
public:
    CImageEx() = default;
    virtual ~CImageEx();
    CImageEx(const CImageEx&) = delete;
    CImageEx& operator=(const CImageEx&) = delete;

    // Both forms replace what the image held; FALSE leaves it empty.
    BOOL LoadImage(LPCSTR path);
    BOOL LoadImage(UINT nIDResource, HINSTANCE hInstance);
    // Remembers the file; with `bLoadOnUse` it is read at the first use, otherwise at once.
    BOOL SetLoadInfo(LPCSTR path, BOOL bLoadOnUse);
    bool IsSetLoadInfo() const { return m_bLoadInfo; }

    BOOL IsNull();
    int GetWidth();
    int GetHeight();

    BOOL DrawImage(CDC* pDC, int x, int y, int cx = 0, int cy = 0, int xSrc = 0, int ySrc = 0, int cxSrc = 0,
                   int cySrc = 0);
    // Leaves out the pixels of the colour `key`.
    BOOL DrawImageTrans(CDC* pDC, COLORREF key, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                        int cySrc);
    BOOL DrawImageTrans(CDC* pDC, COLORREF key, const RECT& target, const RECT& source);
    BOOL BitBlt(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD rop = SRCCOPY);
    // Repeats the image over the rectangle from its top-left corner.
    BOOL TileDrawImage(CDC* pDC, int x, int y, int cx, int cy);

    // A blank 32-bit image to draw into (select the bitmap into a memory device).
    BOOL CreateImage(int cx, int cy);
    // Frees the bitmap and forgets the load information.
    void DestroyImage();
    // Takes over a bitmap (freed with the image) / hands the bitmap over to the caller.
    void Attach(HBITMAP bitmap);
    HBITMAP Detach();

    // The bitmap, loaded first when the image has load information; null when empty.
    HBITMAP GetBitmap();
    operator HBITMAP() { return GetBitmap(); }
    // The bitmap as the framework's object, which the image keeps owning; null when empty.
    operator CBitmap*() { return CBitmap::FromHandle(GetBitmap()); }

    int LockResource() override;
    int UnLockResource() override;
    int GetReferenceCount() const override { return m_nLockCount; }

private:
    void Free();
    bool EnsureLoaded();
    // The rectangle at (x, y) with zero sizes replaced by the image's own.
    RECT Area(int x, int y, int cx, int cy) const;

    HBITMAP m_hBitmap = nullptr;
    SIZE m_size{0, 0};
    std::string m_strLoadPath;
    bool m_bLoadInfo = false;
    int m_nLockCount = 0;
};

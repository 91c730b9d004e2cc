#pragma once
// The framework's bitmap: owns an HBITMAP (deleted with the object unless detached) and makes it
// from a bitmap resource, like a device, or from rows of bits.

#include "platform/gdi/GdiTypes.h"

class CDC;

class CBitmap {
public:
    HGDIOBJ m_hObject = nullptr;

    CBitmap() = default;
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // The object that holds `bitmap`: the attached one, or a wrapper that does not own the handle
    // and lives as long as the thread (one per handle). Null for a null handle.
    static CBitmap* FromHandle(HBITMAP bitmap);

    // Each fails while the object holds a bitmap; LoadBitmap reads the application's resources.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);

    BOOL Attach(HGDIOBJ hObject);
    BOOL Attach(HBITMAP hBitmap) { return Attach(reinterpret_cast<HGDIOBJ>(hBitmap)); }
    HGDIOBJ Detach();
    // Frees the bitmap (FALSE when there is none).
    BOOL DeleteObject();

    int GetBitmap(BITMAP* pBitMap) const;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
};

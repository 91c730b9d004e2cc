#pragma once
// The framework's image list: owns its list of images and draws them on a device.

#include "platform/controls/ImageListApi.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/Object.h"

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)

public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    // The object that owns the list, or null when no framework object does.
    static CImageList* FromHandle(HIMAGELIST list);

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // From a numbered bitmap of the resources: cells `cx` wide and as high as the bitmap, with the
    // colour `crMask` transparent (CLR_NONE: no transparency).
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
    int Add(HBITMAP image, HBITMAP mask) { return ImageList_Add(m_hImageList, image, mask); }
    int Add(HBITMAP image, COLORREF crMask) { return ImageList_AddMasked(m_hImageList, image, crMask); }
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    BOOL Replace(int nImage, HBITMAP image, HBITMAP mask) {
        return ImageList_Replace(m_hImageList, nImage, image, mask);
    }
    int Replace(int nImage, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, nImage, icon); }
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    HICON ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
    COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }

    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
        return pDC != nullptr && ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
    }
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) {
        return pDC != nullptr && ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx,
                                                  sz.cy, clrBk, clrFg, nStyle);
    }
};

/*
 * Ties an image list handle to the one framework object that owns it. Both ways of creating a list
 * end in Attach, which stores the handle and registers the owner; Detach undoes both, and deletion
 * goes through Detach. FromHandle reads the same registry, so a bare handle from a control can be
 * turned back into its object.
 */
#include "platform/mfc/ImageList.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"

#include <map>
#include <mutex>

namespace {

// The framework objects that own lists, by handle.
std::mutex g_ownersLock;
// Null is never a key, because Attach refuses it; looking up null therefore finds no owner.
std::map<HIMAGELIST, CImageList*> g_owners;

void SetOwner(HIMAGELIST list, CImageList* owner) {
    const std::lock_guard<std::mutex> hold(g_ownersLock);
    if (owner != nullptr) {
        g_owners[list] = owner;
    } else {
        g_owners.erase(list);
    }
}

} // namespace

CImageList::~CImageList() {
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list) {
    const std::lock_guard<std::mutex> hold(g_ownersLock);
    const auto found = g_owners.find(list);
    return found == g_owners.end() ? nullptr : found->second;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
    const HBITMAP bitmap = ::LoadBitmap(nullptr, lpszBitmapID);
    BITMAP bm{};
    // The cx test also guards the division below.
    if (bitmap == nullptr || ::GetObject(bitmap, sizeof bm, &bm) == 0 || cx <= 0) {
        if (bitmap != nullptr) {
            ::DeleteObject(bitmap);
        }
        return FALSE;
    }
    const bool masked = crMask != CLR_NONE;
    // The bitmap's width sets the initial size: 64 pixels with cx 16 gives 4 cells, and a
    // remainder is dropped.
    BOOL made =
        Create(cx, bm.bmHeight, masked ? ILC_COLOR32 | ILC_MASK : ILC_COLOR32, bm.bmWidth / cx, nGrow);
    if (made) {
        // Add returns the first new index, or -1 on failure, so index 0 counts as success.
        made = (masked ? Add(bitmap, crMask) : Add(bitmap, static_cast<HBITMAP>(nullptr))) >= 0;
        if (!made) {
            DeleteImageList();
        }
    }
    ::DeleteObject(bitmap);
    return made;
}

// An object holds one list at a time: a second Attach fails until Detach or DeleteImageList has
// run.
BOOL CImageList::Attach(HIMAGELIST list) {
    if (list == nullptr || m_hImageList != nullptr) {
        return FALSE;
    }
    m_hImageList = list;
    SetOwner(list, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    const HIMAGELIST list = m_hImageList;
    if (list != nullptr) {
        SetOwner(list, nullptr);
    }
    m_hImageList = nullptr;
    return list;
}

// The owner entry goes before the list is destroyed, so the registry does not keep a dead handle
// that could later be reused.
BOOL CImageList::DeleteImageList() {
    const HIMAGELIST list = Detach();
    return list != nullptr && ImageList_Destroy(list);
}

IMPLEMENT_DYNAMIC(CImageList, CObject)

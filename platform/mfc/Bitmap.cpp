#include "platform/mfc/Bitmap.h"

#include "platform/gdi/GdiBitmaps.h"
#include "platform/gdi/GdiDc.h"
#include "platform/gdi/GdiImages.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/WinApp.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// The objects that own their handle, for FromHandle from any thread.
std::mutex g_ownersMutex;
std::map<HGDIOBJ, CBitmap*> g_owners;

void Register(HGDIOBJ handle, CBitmap* owner) {
    std::lock_guard lock(g_ownersMutex);
    if (owner != nullptr) {
        g_owners[handle] = owner;
    } else {
        g_owners.erase(handle);
    }
}

// A wrapper of a handle that someone else owns: it lets go of the handle before it goes.
struct Borrowed {
    void operator()(CBitmap* bitmap) const {
        bitmap->m_hObject = nullptr;
        delete bitmap;
    }
};

// The thread's wrappers of handles that no object owns. Wrappers of handles that are no bitmap any
// more are dropped once the table grows, so a long-running thread does not collect them.
std::map<HGDIOBJ, std::unique_ptr<CBitmap, Borrowed>>& Borrowers() {
    thread_local std::map<HGDIOBJ, std::unique_ptr<CBitmap, Borrowed>> borrowers;
    return borrowers;
}
constexpr std::size_t kBorrowersBeforePruning = 256;

} // namespace

CBitmap::~CBitmap() {
    DeleteObject();
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    if (bitmap == nullptr) {
        return nullptr;
    }
    const auto handle = reinterpret_cast<HGDIOBJ>(bitmap);
    {
        std::lock_guard lock(g_ownersMutex);
        if (auto it = g_owners.find(handle); it != g_owners.end()) {
            return it->second;
        }
    }
    auto& borrowers = Borrowers();
    if (auto it = borrowers.find(handle); it != borrowers.end()) {
        return it->second.get();
    }
    if (borrowers.size() >= kBorrowersBeforePruning) {
        std::erase_if(borrowers, [](const auto& entry) { return GetObjectType(entry.first) != OBJ_BITMAP; });
    }
    auto wrapper = std::unique_ptr<CBitmap, Borrowed>(new CBitmap);
    wrapper->m_hObject = handle;
    return borrowers.emplace(handle, std::move(wrapper)).first->second.get();
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    if (m_hObject != nullptr) {
        return FALSE;
    }
    return Attach(::LoadBitmap(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    if (m_hObject != nullptr) {
        return FALSE;
    }
    return Attach(::CreateCompatibleBitmap(pDC != nullptr ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    if (m_hObject != nullptr) {
        return FALSE;
    }
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::Attach(HGDIOBJ hObject) {
    if (hObject == nullptr || m_hObject != nullptr) {
        return FALSE;
    }
    m_hObject = hObject;
    Register(hObject, this);
    return TRUE;
}

HGDIOBJ CBitmap::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle != nullptr) {
        Register(handle, nullptr);
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CBitmap::DeleteObject() {
    HGDIOBJ handle = Detach();
    return handle != nullptr && ::DeleteObject(handle);
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    return m_hObject != nullptr ? ::GetObject(m_hObject, sizeof(BITMAP), pBitMap) : 0;
}

// The device's selection of framework bitmaps lives here with the bitmap, which DC.h only names.
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (m_hDC == nullptr || pBitmap == nullptr) {
        return nullptr;
    }
    HBITMAP previous = ::SelectObject(m_hDC, static_cast<HBITMAP>(*pBitmap));
    return CBitmap::FromHandle(previous);
}

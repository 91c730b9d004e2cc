#pragma once
// Holds an image loaded for a scope: the image (with its load information) is locked while the
// handle lives, and may let go of its bitmap again once the last handle goes.

#include "platform/skin/ImageEx.h"

class CImageHandle {
public:
    explicit CImageHandle(CImageEx* pImage = nullptr);
    ~CImageHandle();
    CImageHandle(const CImageHandle&) = delete;
    CImageHandle& operator=(const CImageHandle&) = delete;

    // Locks another image, after giving back the one held.
    bool AttachResource(CImageEx* pImage);
    void DetachResource();
    // A handle on an image whose bitmap is there.
    bool IsOpenHandle() const;
    CImageEx* operator->() const { return m_pImage; }
    HBITMAP GetSafeHandle() const;

private:
    CImageEx* m_pImage = nullptr;
};

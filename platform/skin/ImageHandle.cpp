/*
 * Pairs each LockResource on the attached image with one UnLockResource, at re-attach, detach or
 * destruction. The handle does not own the image, which must outlive it.
 */
#include "platform/skin/ImageHandle.h"

CImageHandle::CImageHandle(CImageEx* pImage) {
    AttachResource(pImage);
}

CImageHandle::~CImageHandle() {
    DetachResource();
}

bool CImageHandle::AttachResource(CImageEx* pImage) {
    DetachResource();
    m_pImage = pImage;
    if (m_pImage != nullptr) {
        m_pImage->LockResource();
    }
    return IsOpenHandle();
}

void CImageHandle::DetachResource() {
    if (m_pImage != nullptr) {
        m_pImage->UnLockResource();
        // Makes a second call, such as the destructor's after an explicit detach, do nothing.
        m_pImage = nullptr;
    }
}

bool CImageHandle::IsOpenHandle() const {
    return m_pImage != nullptr && !m_pImage->IsNull();
}

HBITMAP CImageHandle::GetSafeHandle() const {
    return m_pImage != nullptr ? m_pImage->GetBitmap() : nullptr;
}

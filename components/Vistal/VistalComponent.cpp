/*
 * Implements the web-window component: the factory checks identifier and version, and the object
 * it makes keeps the page size and the sink, handing both to its one window when a page is opened.
 */
#include "components/Vistal/VistalComponent.h"

namespace {

// The callers of both generations: the frame's 0x01xxxxxx and the lobby's 0x02xxxxxx.
bool KnownVersion(DWORD version) {
    const DWORD major = version >> 24;
    return major == 1 || major == 2;
}

} // namespace

BOOL CVistalComponent::IsReady() {
    return TRUE;
}

void CVistalComponent::Release() {
    if (m_window.GetSafeHwnd() != nullptr) {
        m_window.DestroyWindow();
    }
    delete this;
}

void CVistalComponent::SetSize(int width, int height) {
    // A size with a zero or negative side is ignored whole, so the previous one, at first 435 x
    // 298, stays.
    if (width > 0 && height > 0) {
        m_nWidth = width;
        m_nHeight = height;
    }
}

void CVistalComponent::OpenUrl(LPCSTR url) {
    if (url == nullptr) {
        return;
    }
    m_window.SetSink(m_pSink);
    m_window.Open(url, m_nWidth, m_nHeight);
}

void CVistalComponent::SetSink(IVistalSink* sink) {
    m_pSink = sink;
    m_window.SetSink(sink);
}

extern "C" void* CreateVistal(const GUID* iid, DWORD version) {
    if (iid == nullptr || !IsEqualIID(*iid, IID_IVistal) || !KnownVersion(version)) {
        return nullptr;
    }
    return static_cast<IVistal*>(new CVistalComponent());
}

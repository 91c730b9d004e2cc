#include "tools/gallery/GalleryWindow.h"

#include "platform/display/Snapshot.h"

int FinishGalleryWindow(CWnd& window, const char* snapshot) {
    MSG msg;
    if (snapshot != nullptr) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
        RedrawWindow(window.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const bool ok = platform::display::WriteWindowPng(window.m_hWnd, snapshot);
        window.DestroyWindow();
        return ok ? 0 : 1;
    }
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

/*
 * Ends a gallery window's run: a snapshot path selects one paint and a file, and null selects the
 * interactive loop.
 */
#include "tools/gallery/GalleryWindow.h"

#include "platform/display/Snapshot.h"
#include "platform/mfc/WinApp.h"

int FinishGalleryWindow(CWnd& window, const char* snapshot) {
    MSG msg;
    if (snapshot != nullptr) {
        // PeekMessage returns at once on an empty queue, so a headless run cannot hang here.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
        RedrawWindow(window.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const bool ok = platform::display::WriteWindowPng(window.m_hWnd, snapshot);
        window.DestroyWindow();
        return ok ? 0 : 1;
    }
    // The application's loop, as the programs run it: messages pass PreTranslateMessage first.
    AfxGetApp()->m_pMainWnd = &window;
    AfxGetApp()->Run();
    // The caller's window may be a local object, so its pointer is dropped.
    AfxGetApp()->m_pMainWnd = nullptr;
    return 0;
}

#pragma once
// A top-level frame window. Frames live on the heap: the object deletes itself after its window's
// last message, as the framework's frames do.

#include "platform/mfc/Wnd.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    static const RECT rectDefault; // CW_USEDEFAULT position and size

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0);

protected:
    void PostNcDestroy() override;
};

#include "platform/base/Gbk.h"
#include "platform/user/Frame.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowTable.h"

using platform::user::WindowTable;

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return 0;
    }
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCCALCSIZE: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect != nullptr) {
            std::lock_guard lock(table.Mutex());
            const RECT insets = platform::user::FrameInsets(window->style, window->exStyle);
            rect->left += insets.left;
            rect->top += insets.top;
            rect->right -= insets.right;
            rect->bottom -= insets.bottom;
        }
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        std::lock_guard lock(table.Mutex());
        window->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        return TRUE;
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard lock(table.Mutex());
        return static_cast<LRESULT>(window->text.size());
    }
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0) {
            return 0;
        }
        std::lock_guard lock(table.Mutex());
        return static_cast<LRESULT>(platform::CopyGbk(reinterpret_cast<char*>(lParam), wParam, window->text));
    }
    default:
        return 0;
    }
}

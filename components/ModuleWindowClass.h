#pragma once
// A window class of a component's own, registered on first use and unregistered with the
// component's library: its window procedure lives in the library, so a library loaded again
// registers the class afresh.

#include "platform/user/WindowApi.h"

class CModuleWindowClass {
public:
    CModuleWindowClass(LPCSTR name, WNDPROC proc) : m_szName(name) {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = name;
        m_bRegistered = RegisterClass(&wc) != 0;
    }
    ~CModuleWindowClass() {
        if (m_bRegistered) {
            UnregisterClass(m_szName, nullptr);
        }
    }
    CModuleWindowClass(const CModuleWindowClass&) = delete;
    CModuleWindowClass& operator=(const CModuleWindowClass&) = delete;

    bool Registered() const { return m_bRegistered; }

private:
    LPCSTR m_szName;
    bool m_bRegistered = false;
};

// The window procedure of a component's windows whose object, kept in GWLP_USERDATA, handles their
// messages in OnMessage; before the object is set and after it is cleared the default handles them.
template <class Owner>
LRESULT CALLBACK UserDataWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    return owner != nullptr ? owner->OnMessage(message, wParam, lParam)
                            : DefWindowProc(hwnd, message, wParam, lParam);
}

// Registers (once) the class of that name with UserDataWindowProc<Owner>; false when it failed.
// Hidden: an exported static of a template is unique process-wide, which would keep the library
// from ever being unloaded.
template <class Owner> [[gnu::visibility("hidden")]] bool RegisterUserDataWindowClass(LPCSTR name) {
    static const CModuleWindowClass windowClass(name, &UserDataWindowProc<Owner>);
    return windowClass.Registered();
}

#pragma once
// A window class of a component's own, registered on first use and unregistered with the
// component's library: its window procedure lives in the library, so a library loaded again
// registers the class afresh.

#include "platform/user/WindowClass.h"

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

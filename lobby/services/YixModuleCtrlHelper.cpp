/*
 * Loads the messaging library and takes the control object and the message hook from it. Create
 * keeps library, object and hook together or, when one step fails, none of them; it starts with
 * Release, so a repeated call loads afresh. PreTranslateMessage passes a message on only while
 * object and hook are both there.
 */
#include "lobby/services/YixModuleCtrlHelper.h"

#include "lobby/core/diagnostics/DebugOutput.h"
#include "platform/sys/Library.h"

#include <string>

BOOL CYixModuleCtrlHelper::Create() {
    Release();
    LPCSTR failure = nullptr;
    m_hModule = ::LoadLibraryA("YixModule.dll");
    auto create =
        m_hModule != nullptr ? ProcAddressAs<CreateYixModuleProc>(m_hModule, "CreateYixModuleCtrl") : nullptr;
    if (m_hModule == nullptr) {
        failure = "can not load YixModule.dll";
    } else if (create == nullptr) {
        failure = "Can not GetProcAddress('CreateYixModuleCtrl')!";
    } else if ((m_pModule = create()) == nullptr) {
        failure = "CYixModuleCtrlHelper() failed";
    } else if ((m_pPreTranslate = ProcAddressAs<YixPreTranslateProc>(m_hModule, "DllPreTranslateMessage")) ==
               nullptr) {
        failure = "Can not GetProcAddress('DllPreTranslateMessage')!";
    }
    if (failure == nullptr) {
        return TRUE;
    }
    DebugOutputText((std::string(failure) + "\r\n").c_str());
    // Nothing half-made is kept: a module without its hook is released with its library.
    Release();
    return FALSE;
}

void CYixModuleCtrlHelper::Release() {
    // The object goes before its library, because its code lives there; the hook pointer is
    // dropped for the same reason.
    if (m_pModule != nullptr) {
        m_pModule->Release();
        m_pModule = nullptr;
    }
    m_pPreTranslate = nullptr;
    if (m_hModule != nullptr) {
        ::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

BOOL CYixModuleCtrlHelper::PreTranslateMessage(MSG* pMsg) {
    return m_pModule != nullptr && m_pPreTranslate != nullptr ? m_pPreTranslate(pMsg) : FALSE;
}

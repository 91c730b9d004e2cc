/*
 * Loads a component library, asks its exported factory for an interface and keeps both until they
 * are released or replaced. Each failed creation leaves both pointers null, so it can be tried
 * again.
 */
#include "frame/core/PropertyCtrlDLLHelper.h"

#include "lobby/core/diagnostics/DebugOutput.h"
#include "platform/sys/Library.h"

BOOL PropertyCtrlDLLHelper::Create() {
    Release();
    try {
        m_hModule = LoadLibraryA("Zallit.dll");
        if (m_hModule == nullptr) {
            DebugOutputText("can not load Zallit.dll\r\n");
            return FALSE;
        }
        auto create = reinterpret_cast<CreatePropertyOperateProc>(
            GetProcAddress(m_hModule, "dllCreatePropertyOperate"));
        if (create == nullptr) {
            DebugOutputText("Can not GetProcAddress('dllCreatePropertyOperate')!\r\n");
            Release();
            return FALSE;
        }
        m_pInterface = create(PROPERTY_OPERATE_VERSION);
        if (m_pInterface == nullptr) {
            DebugOutputText("PropertyCtrlDLLHelper() failed\r\n");
            Release();
            return FALSE;
        }
        return TRUE;
    } catch (...) {
        // The interface pointer is dropped without a call into the component, so the release below
        // only frees the library.
        DebugOutputText("Error : PropertyCtrlDLLHelper::Create() : catch error!\r\n");
        m_pInterface = nullptr;
        Release();
        return FALSE;
    }
}

void PropertyCtrlDLLHelper::Release() {
    // The interface's code lies in the library, so it must be released before the library is
    // unloaded.
    if (m_pInterface != nullptr) {
        m_pInterface->Release();
        m_pInterface = nullptr;
    }
    if (m_hModule != nullptr) {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

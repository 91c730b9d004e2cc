#pragma once
// The loader of the instant-messaging module "YixModule.dll" (from the program folder, never
// through a search path): its control interface and its DllPreTranslateMessage entry.

#include "components/YixModule/YixModule.h"
#include "platform/user/MessageQueue.h"

class CYixModuleCtrlHelper {
public:
    CYixModuleCtrlHelper() = default;
    ~CYixModuleCtrlHelper() { Release(); }
    CYixModuleCtrlHelper(const CYixModuleCtrlHelper&) = delete;
    CYixModuleCtrlHelper& operator=(const CYixModuleCtrlHelper&) = delete;

    // 1 when the module and its hook are there; a failure is written to the debugger output and
    // leaves nothing held.
    BOOL Create();
    // Releases the module and frees the library.
    void Release();
    // The module's hook for a queued message; 0 without module or hook.
    BOOL PreTranslateMessage(MSG* pMsg);

    IYixModuleCtrl* GetModule() const { return m_pModule; }
    BOOL HasHook() const { return m_pPreTranslate != nullptr; }

private:
    IYixModuleCtrl* m_pModule = nullptr;
    HMODULE m_hModule = nullptr;
    YixPreTranslateProc m_pPreTranslate = nullptr;
};

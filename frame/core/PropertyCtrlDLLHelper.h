#pragma once
// The frame core's loader of the props client component ("Zallit.dll", entry
// "dllCreatePropertyOperate"): it owns the library and the interface. Each way a creation fails
// is written to the debugging output with its own text; the props features are then off.

#include "components/Zallit/PropertyOperate.h"
#include "platform/base/Types.h"

class PropertyCtrlDLLHelper {
public:
    PropertyCtrlDLLHelper() = default;
    ~PropertyCtrlDLLHelper() { Release(); }
    PropertyCtrlDLLHelper(const PropertyCtrlDLLHelper&) = delete;
    PropertyCtrlDLLHelper& operator=(const PropertyCtrlDLLHelper&) = delete;

    // Releases any old instance first; FALSE without an interface.
    BOOL Create();
    // Slot 0 of the interface, then the library goes; both cleared. Twice frees once.
    void Release();
    bool IsLoaded() const { return m_pInterface != nullptr; }
    IPropertyOperate* GetInterface() const { return m_pInterface; }

private:
    IPropertyOperate* m_pInterface = nullptr;
    HMODULE m_hModule = nullptr;
};

#pragma once
// The props client component ("Zallit.dll"), which has no stand-in yet: the lobby loads it through
// its factory "dllCreatePropertyOperate" (version) and keeps it in the settings object. Only the
// slots the lobby calls so far are declared; later ones follow in their order. Without it the
// props features are off.

#include "platform/base/Types.h"

constexpr DWORD PROPERTY_OPERATE_VERSION = 0x40003;

class IPropertyOperate {
public:
    virtual void Release() = 0;
    // The program folder followed by a backslash.
    virtual void SetProgramFolder(LPCSTR folder) = 0;

protected:
    ~IPropertyOperate() = default;
};

extern "C" {
using CreatePropertyOperateProc = IPropertyOperate* (*)(DWORD version);
}

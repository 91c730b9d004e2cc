#pragma once
// The props client component ("Zallit.dll"), which has no stand-in yet: the lobby loads it through
// its factory "dllCreatePropertyOperate" (version) and keeps it in the settings object. The slots
// stand in their order; those the lobby does not call yet keep their place under a neutral name
// until their callers come, and later ones follow in order. Without it the props features are off.

#include "platform/base/Types.h"

constexpr DWORD PROPERTY_OPERATE_VERSION = 0x40003;

class IPropertySink;

class IPropertyOperate {
public:
    virtual void Release() = 0;
    // The program folder followed by a backslash.
    virtual void SetProgramFolder(LPCSTR folder) = 0;
    // The prop shop for a room, which the component calls back through the sink.
    virtual void OpenShop(IPropertySink* sink) = 0;
    // The user a prop is for (flag 0) or the own user (flag 1).
    virtual void SetTarget(LPCSTR name, int flag) = 0;
    virtual void Slot4() = 0;
    virtual void Slot5() = 0;
    virtual void SetPropLevel(int level) = 0;
    virtual void Slot7() = 0;
    virtual void ClearList() = 0;
    // The component's own windows go while the lobby is in the background.
    virtual void HideWindows() = 0;
    // The lobby's main window became active.
    virtual void OnWindowActivated() = 0;

protected:
    ~IPropertyOperate() = default;
};

extern "C" {
using CreatePropertyOperateProc = IPropertyOperate* (*)(DWORD version);
}

#pragma once
// The complaint form component ("QuerelDLL.dll"), which has no stand-in yet: the lobby loads it
// through its factory "dllCreateQuerel" (version, server address "%d.%d.%d.%d", server port) and
// drives it through these slots. Without it the complaint form is off.

#include "platform/base/Types.h"

constexpr DWORD QUEREL_VERSION = 0x10002;

class ICallMethod;

class IQuerel {
public:
    virtual void Release() = 0;
    virtual void SetHelpPage(LPCSTR url) = 0;
    // The caller's 272-byte complaint record; its layout belongs to the component.
    virtual void SetPosition(LPCVOID record) = 0;
    virtual void AddTopic(LPCSTR title, LPCSTR description) = 0;
    virtual void SetUser(LPCSTR account, LPCSTR logonKey) = 0;
    virtual void SetCallMethod(ICallMethod* callMethod) = 0;
    virtual void SetMemberLevel(int level) = 0;

protected:
    ~IQuerel() = default;
};

extern "C" {
using CreateQuerelProc = IQuerel* (*)(DWORD version, LPCSTR serverAddress, WORD serverPort);
}

#pragma once
// The base that every outside component created through the component loader shares: the loader
// asks it whether the object is ready, and hands it back with Release. The slots keep their order;
// a component built apart relies on it.

#include "platform/base/Types.h"

class IComponentBase {
public:
    virtual BOOL IsReady() = 0;
    virtual void Release() = 0;

protected:
    ~IComponentBase() = default;
};

// The factory that a component exports under its entry name: the interface asked for and the
// version the caller was built against; null when it cannot give that interface.
extern "C" {
using ComponentFactory = void* (*)(const GUID* iid, DWORD version);
}

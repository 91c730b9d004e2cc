#pragma once
// The test component of the loader tests: "LoaderProbe.dll" with a factory that works
// ("CreateProbe"), one that gives nothing ("CreateNothing") and one that throws ("CreateThrowing").

#include "components/ComponentBase.h"

// {5D1C3A0E-7B42-4C11-9E0A-2F6B8D4C7A31}
constexpr GUID IID_ILoaderProbe = {
    0x5D1C3A0E, 0x7B42, 0x4C11, {0x9E, 0x0A, 0x2F, 0x6B, 0x8D, 0x4C, 0x7A, 0x31}};

class ILoaderProbe : public IComponentBase {
public:
    // The version the factory was called with.
    virtual DWORD GetVersion() = 0;
    virtual void SetReady(BOOL ready) = 0;
    // Release adds 1 to the counter.
    virtual void CountReleasesIn(int* counter) = 0;

protected:
    ~ILoaderProbe() = default;
};

#pragma once
// The loader of one outside component whose factory takes an interface identifier and a version
// and gives an interface with the shared base (readiness check, release).

#include "components/ComponentBase.h"
#include "lobby/core/loaders/ComponentLoader.h"

template <typename T> class CTempldateHelper : public CComponentLoader {
public:
    CTempldateHelper(REFIID iid, DWORD version, LPCSTR fileName, LPCSTR factoryName)
        : CComponentLoader(fileName, factoryName, [](void* object) { static_cast<T*>(object)->Release(); }),
          m_pIID(&iid), m_dwVersion(version) {}

    BOOL Create() {
        return Load([this](FARPROC factory) {
            return reinterpret_cast<ComponentFactory>(factory)(m_pIID, m_dwVersion);
        });
    }

    T* GetComponent() const { return static_cast<T*>(Object()); }
    T* operator->() const { return GetComponent(); }
    // Creates the component when none is held, then asks its own check.
    BOOL IsComponentReady() { return (GetComponent() != nullptr || Create()) && GetComponent()->IsReady(); }

private:
    const IID* m_pIID;
    DWORD m_dwVersion;
};

#pragma once
// The core's loader of the prop-information component, made on the first question about a prop.

#include "components/VoPropertyInfoMgr/VoPropertyInfoMgr.h"
#include "lobby/core/loaders/TempldateHelper.h"

class CIVoPropertyInfoMgrHelper : public CTempldateHelper<IVoPropertyInfoMgr> {
public:
    CIVoPropertyInfoMgrHelper()
        : CTempldateHelper(IID_IVoPropertyInfoMgr, VO_PROPERTY_INFO_MGR_VERSION, "VoPropertyInfoMgr.dll",
                           "CreateVoPropertyInfoMgr") {}

    // Creates the component when needed and has it read its table.
    BOOL Initialize(int arg) { return IsComponentReady() && GetComponent()->Initialize(arg); }
    // The information of a prop, or null (no component, an unknown prop).
    IVoPropertyInfo* GetPropInfo(int propId) {
        IVoPropertyObject* object = IsComponentReady() ? GetComponent()->GetProperty(propId) : nullptr;
        return object != nullptr ? static_cast<IVoPropertyInfo*>(
                                       object->QueryInterface(&IID_IVoPropertyInfo, VO_PROPERTY_INFO_VERSION))
                                 : nullptr;
    }
};

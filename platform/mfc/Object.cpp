/*
 * Answers class queries at run time by walking the chain of class records from derived to base.
 */
#include "platform/mfc/Object.h"

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // Starting at this class makes a class count as derived from itself; CObject's null base
    // getter ends the walk.
    for (const CRuntimeClass* c = this; c != nullptr;
         c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
        if (c == pBaseClass) {
            return TRUE;
        }
    }
    return FALSE;
}

const CRuntimeClass* CObject::GetThisClass() {
    static const CRuntimeClass info = {"CObject", nullptr, nullptr};
    return &info;
}

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return GetThisClass();
}

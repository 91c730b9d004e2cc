/*
 * A later Attach with another context still returns TRUE but changes nothing; only Clear makes
 * room for it.
 */
#include "frame/base/ComponentContextHolder.h"

CComponentContextHolder g_ComponentContext;

BOOL CComponentContextHolder::Attach(IComponentContext* context) {
    if (m_pContext == nullptr) {
        m_pContext = context;
    }
    return m_pContext != nullptr;
}

void CComponentContextHolder::Clear() {
    m_pContext = nullptr;
}

/*
 * Create drops an earlier object, loads the library once and asks its factory for a new one;
 * Release ends the object before the library, which holds the object's code.
 */
#include "frame/downloads/FetchetHelper.h"

#include "platform/sys/Library.h"

CIFetchetHelper::~CIFetchetHelper() {
    Release();
}

BOOL CIFetchetHelper::Create(void* context, const char* folder) {
    if (m_pFetchet != nullptr) {
        m_pFetchet->Release();
        m_pFetchet = nullptr;
        m_bCreated = FALSE;
    }
    if (m_hModule == nullptr) {
        m_hModule = LoadLibraryA("Fetchet.dll");
    }
    if (m_hModule == nullptr) {
        return FALSE;
    }
    auto create = ProcAddressAs<CreateFetchetProc>(m_hModule, "CreateFetchet");
    if (create == nullptr) {
        return FALSE;
    }
    try {
        m_bCreated = create(FETCHET_VERSION, context, &m_pFetchet, folder) != FALSE;
    } catch (...) {
        m_bCreated = FALSE;
    }
    if (!m_bCreated) {
        // The factory may have written the pointer before it refused or threw; clearing it keeps
        // GetInterface null after a failed Create.
        m_pFetchet = nullptr;
    }
    return m_bCreated;
}

void CIFetchetHelper::Release() {
    if (m_pFetchet != nullptr) {
        m_pFetchet->Release();
        m_pFetchet = nullptr;
    }
    m_bCreated = FALSE;
    if (m_hModule != nullptr) {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

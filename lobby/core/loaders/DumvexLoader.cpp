/*
 * A file-level object loads the crash-dump library in its constructor and publishes the factory's
 * result in a global pointer; its destructor clears that pointer before it unloads the library.
 */
#include "lobby/core/loaders/DumvexLoader.h"

#include "platform/sys/Library.h"

IDumvex* g_pDumvex = nullptr;

namespace {
CDumvexLoader g_DumvexLoader;
}

CDumvexLoader::CDumvexLoader() {
    m_hModule = ::LoadLibraryA("Dumvex.dll");
    if (m_hModule == nullptr) {
        return;
    }
    auto create = ProcAddressAs<CreateDumvexProc>(m_hModule, "CreateDumvex");
    if (create != nullptr) {
        g_pDumvex = create();
    }
}

CDumvexLoader::~CDumvexLoader() {
    g_pDumvex = nullptr;
    if (m_hModule != nullptr) {
        ::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

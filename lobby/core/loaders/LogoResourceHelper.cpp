/*
 * Keeps a global pointer in step with the loaded object: set after a successful load, cleared
 * before the object is released.
 */
#include "lobby/core/loaders/LogoResourceHelper.h"

ILogoResource* g_pLogoResource = nullptr;

CLogoResourceHelper::CLogoResourceHelper()
    : CComponentLoader("Tamsel.dll", "CreateLogoResource",
                       [](void* object) { static_cast<ILogoResource*>(object)->Release(); }) {}

CLogoResourceHelper::~CLogoResourceHelper() {
    Release();
}

BOOL CLogoResourceHelper::Create() {
    // Load calls the base Release, which is not virtual and would leave g_pLogoResource pointing
    // at a released object.
    Release();
    if (!Load([](FARPROC factory) -> void* {
            return reinterpret_cast<CreateLogoResourceProc>(factory)(LOGO_RESOURCE_VERSION);
        })) {
        return FALSE;
    }
    g_pLogoResource = GetInterface();
    return TRUE;
}

void CLogoResourceHelper::Release() {
    if (g_pLogoResource == GetInterface()) {
        g_pLogoResource = nullptr;
    }
    CComponentLoader::Release();
}

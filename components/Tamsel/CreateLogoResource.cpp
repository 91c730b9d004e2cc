// The factory of the logo and avatar resource component: an object for callers built against
// this version's major number, none for others.

#include "components/Tamsel/TamselLogoResource.h"

extern "C" ILogoResource* CreateLogoResource(DWORD version) {
    if (HIWORD(version) != HIWORD(LOGO_RESOURCE_VERSION)) {
        return nullptr;
    }
    return new CTamselLogoResource();
}

#pragma once
// The crash-dump component, loaded when the program starts (static initialisation, before the
// application object runs) and unloaded at exit. g_pDumvex stays null when "Dumvex.dll" or its
// factory is missing; the start-up then registers no crash report.

#include "components/Dumvex/Dumvex.h"
#include "platform/base/Types.h"

extern IDumvex* g_pDumvex;

class CDumvexLoader {
public:
    CDumvexLoader();
    ~CDumvexLoader();
    CDumvexLoader(const CDumvexLoader&) = delete;
    CDumvexLoader& operator=(const CDumvexLoader&) = delete;

private:
    HMODULE m_hModule = nullptr;
};

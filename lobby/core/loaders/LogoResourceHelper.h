#pragma once
// The settings object's loader of the logo and avatar resource component ("Tamsel.dll"). The lobby
// does not start without it. While it is loaded its interface is also in g_pLogoResource, where
// the lobby's picture controls, lists and cards find it.

#include "components/Tamsel/LogoResource.h"
#include "lobby/core/loaders/ComponentLoader.h"

extern ILogoResource* g_pLogoResource;

class CLogoResourceHelper : public CComponentLoader {
public:
    CLogoResourceHelper();
    ~CLogoResourceHelper() override;

    BOOL Create();
    void Release();
    ILogoResource* GetInterface() const { return static_cast<ILogoResource*>(Object()); }
};

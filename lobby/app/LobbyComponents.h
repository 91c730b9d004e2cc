#pragma once
// The outside components the program gives the settings object: the logo and avatar resources,
// without which the lobby does not start.

#include "lobby/core/GlobalSettings.h"
#include "lobby/core/LogoResourceHelper.h"

class CLobbyComponents : public ISettingsComponents {
public:
    BOOL CreateLogoResource() override { return m_LogoResource.Create(); }
    void ReleaseComponents() override { m_LogoResource.Release(); }

private:
    CLogoResourceHelper m_LogoResource;
};

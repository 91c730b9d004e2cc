#pragma once
// The outside components the settings object loads and releases: the logo and avatar resources
// (created at start-up; the lobby does not start without them), the complaint form and the props
// client (created when first needed; absent, their features stay off).

#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/loaders/PropertyOperateHelper.h"
#include "lobby/core/loaders/QuerelHelper.h"
#include "lobby/core/settings/GlobalSettings.h"

class CSettingsComponents : public ISettingsComponents {
public:
    BOOL CreateLogoResource() override { return m_LogoResource.Create(); }
    // The props client, then the complaint component, then the logo resources.
    void ReleaseComponents() override;
    CQuerelHelper* ComplaintLoader() override { return &m_Complaint; }
    CPropertyOperateHelper* PropsClientLoader() override { return &m_PropsClient; }

private:
    CLogoResourceHelper m_LogoResource;
    CQuerelHelper m_Complaint;
    CPropertyOperateHelper m_PropsClient;
};

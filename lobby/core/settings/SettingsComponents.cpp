/*
 * Releases the component loaders in the reverse of their declaration order.
 */
#include "lobby/core/settings/SettingsComponents.h"

void CSettingsComponents::ReleaseComponents() {
    m_PropsClient.Release();
    m_Complaint.Release();
    m_LogoResource.Release();
}

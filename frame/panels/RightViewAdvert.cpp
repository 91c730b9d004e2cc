// The user card and the advertisement page of the panel take turns in the same place: timer 66
// loads the page once after the room was entered, 69 shows it for the card interval and 68 gives
// the place back to the card.

#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/panels/RightViewDlg.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

namespace {

constexpr int kPlaying = 2;
constexpr std::size_t kAddressLimit = 259;

} // namespace

std::string CRightViewDlg::AdvertAddress(const std::string& site, const char* moduleShortName) {
    char name[48] = {};
    platform::CopyGbk(name, moduleShortName != nullptr ? moduleShortName : "");
    const std::string address = site + platform::FormatString("/MyGames/Hall/ad_%s.asp", name);
    return address.substr(0, platform::GbkPrefixLength(address, kAddressLimit));
}

bool CRightViewDlg::IsLocalPlayerPlaying() const {
    IClientUserInfo* self = nullptr;
    return g_pFrameCore != nullptr && g_pFrameCore->vtbl->GetMyUserInfo(g_pFrameCore, &self) &&
           self != nullptr && self->vtbl->GetUserStatus(self) == kPlaying;
}

void CRightViewDlg::OnAdvertTimer(UINT_PTR id) {
    switch (id) {
    case kFirstAdvertTimer:
        KillTimer(kFirstAdvertTimer);
        if (m_szAdUrl[0] != 0) {
            m_AdDialog.Navigate(m_szAdUrl);
        }
        break;
    case kAdvertTimer:
        // A video keeps its place while the player plays; a page that never came is not shown.
        if (!m_AdDialog.HasPage() || (m_AdDialog.GetVideoFlag() != 0 && IsLocalPlayerPlaying())) {
            break;
        }
        m_AdDialog.ShowWindow(SW_SHOW);
        if (m_Card.GetSafeHwnd() != nullptr) {
            m_Card.ShowWindow(SW_HIDE);
        }
        KillTimer(kAdvertTimer);
        SetTimer(kCardTimer, m_nCardInterval, nullptr);
        break;
    case kCardTimer:
        m_AdDialog.ShowWindow(SW_HIDE);
        if (m_Card.GetSafeHwnd() != nullptr) {
            m_Card.ShowWindow(SW_SHOW);
        }
        KillTimer(kCardTimer);
        SetTimer(kAdvertTimer, m_nAdvertInterval, nullptr);
        break;
    default:
        break;
    }
}

// The bar's openers of the lobby services' pages: the growth page in its own web pop-up.

#include "lobby/bar/ControlBarParts.h"
#include "lobby/bar/DlgControlBar.h"

namespace {

constexpr int kGrowPageWidth = 435;
constexpr int kGrowPageHeight = 298;

} // namespace

void CDlgControlBar::ShowGrowPage() {
    const std::string url = GetServiceUrl("Grow_Url", 256);
    if (url.empty()) {
        return;
    }
    if (!m_pGrowPopup) {
        m_pGrowPopup = std::make_unique<CDlgVistal>(nullptr);
    }
    m_pGrowPopup->SetPageSize(kGrowPageWidth, kGrowPageHeight);
    m_pGrowPopup->ShowUrl(url.c_str());
}

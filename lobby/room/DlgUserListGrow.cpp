// The user panel's growth command: the service's growth page in a web pop-up that the command
// makes once for the program's life.

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/services/DlgVistal.h"

namespace {

constexpr int kGrowWidth = 435;
constexpr int kGrowHeight = 298;

} // namespace

void CDlgUserList::ShowGrowthPage() {
    // Never destroyed: a static object's destructor would run after the window system has gone.
    static CDlgVistal* const popup = new CDlgVistal(nullptr);
    const std::string url = IControlBar::GetServiceUrl("Grow_Url", 256);
    popup->SetPageSize(kGrowWidth, kGrowHeight);
    // An empty or non-web address opens nothing.
    popup->ShowUrl(url.c_str());
}

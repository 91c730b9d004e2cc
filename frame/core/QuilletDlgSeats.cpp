// The frame dialog's seat avatars: one per chair of the game, each over a new avatar picture; the
// game says in which of its windows each shows, and the panel drives them from then on.

#include "frame/base/GameModuleInterface.h"
#include "frame/core/Quillet.h"
#include "frame/core/QuilletDlg.h"

void CQuilletDlg::AttachSeatAvatars() {
    if (m_pView == nullptr || PanelWindow() == nullptr) {
        return;
    }
    const int chairs = m_pView->vtbl->GetChairCount(m_pView);
    if (chairs < 1 || chairs > IBuiltInPanel::kSeats) {
        return;
    }
    // Every chair's avatar is made before the game sees the first.
    for (int chair = 0; chair < chairs; ++chair) {
        m_pPanel->SeatAvatar(chair);
    }
    for (int chair = 0; chair < chairs; ++chair) {
        int mode = 1;
        IAvatarImageEvent* avatar = m_pPanel->SeatAvatar(chair);
        const HWND window = m_pView->vtbl->AttachSeatAvatar(m_pView, chair, avatar, &mode);
        m_pPanel->AttachSeatAvatar(chair, window, mode);
        if (chair == 0 && window != nullptr && m_pCore != nullptr) {
            m_pCore->SetSeatAvatarFlag(1);
        }
    }
}

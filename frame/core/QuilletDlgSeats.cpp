// The frame dialog's seat avatars: one per chair of the game, each over a new avatar picture; the
// game says in which of its windows each shows, and the panel drives them from then on.

#include "frame/core/GameModuleInterface.h"
#include "frame/core/QuilletDlg.h"
#include "frame/core/Quillet.h"
#include "frame/panels/AvatarImageImpl.h"

CAvatarImageImpl* CQuilletDlg::SeatAvatar(int chair) const {
    return chair >= 0 && chair < CRightViewDlg::kSeats ? m_SeatAvatars[chair].get() : nullptr;
}

void CQuilletDlg::AttachSeatAvatars() {
    if (m_pView == nullptr || m_Panel.GetSafeHwnd() == nullptr) {
        return;
    }
    const int chairs = m_pView->vtbl->GetChairCount(m_pView);
    if (chairs < 1 || chairs > CRightViewDlg::kSeats) {
        return;
    }
    for (int chair = 0; chair < chairs; ++chair) {
        if (m_SeatAvatars[chair] == nullptr) {
            m_SeatAvatars[chair] = std::make_unique<CAvatarImageImpl>(std::make_unique<CPictureEx>(), chair);
        }
    }
    for (int chair = 0; chair < chairs; ++chair) {
        int mode = 1;
        IAvatarImageEvent* avatar = m_SeatAvatars[chair].get();
        const HWND window = m_pView->vtbl->AttachSeatAvatar(m_pView, chair, avatar, &mode);
        m_Panel.AttachSeatAvatar(chair, window, m_SeatAvatars[chair].get(), mode);
        if (chair == 0 && window != nullptr && m_pCore != nullptr) {
            m_pCore->SetSeatAvatarFlag(1);
        }
    }
}

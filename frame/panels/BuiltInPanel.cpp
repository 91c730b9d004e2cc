/*
 * Joins the panel dialog to its seat avatars. An avatar is made when its chair is first asked for
 * through SeatAvatar; attaching a window makes none and passes null for a chair not yet asked for.
 */
#include "frame/panels/BuiltInPanel.h"

static_assert(IBuiltInPanel::kSeats == CRightViewDlg::kSeats);

BOOL CBuiltInPanel::CreatePanel(CWnd* parent) {
    // An existing window is kept, so repeated calls only show it again.
    if (m_Panel.GetSafeHwnd() == nullptr && !m_Panel.Create(CRightViewDlg::kTemplateId, parent)) {
        return FALSE;
    }
    m_Panel.ShowWindow(SW_SHOW);
    return TRUE;
}

CAvatarImageImpl* CBuiltInPanel::SeatAvatarOf(int chair) const {
    return chair >= 0 && chair < kSeats ? m_SeatAvatars[chair].get() : nullptr;
}

IAvatarImageEvent* CBuiltInPanel::SeatAvatar(int chair) {
    if (chair < 0 || chair >= kSeats) {
        return nullptr;
    }
    if (m_SeatAvatars[chair] == nullptr) {
        m_SeatAvatars[chair] = std::make_unique<CAvatarImageImpl>(std::make_unique<CPictureEx>(), chair);
    }
    return m_SeatAvatars[chair].get();
}

void CBuiltInPanel::AttachSeatAvatar(int chair, HWND window, int mode) {
    m_Panel.AttachSeatAvatar(chair, window, SeatAvatarOf(chair), mode);
}

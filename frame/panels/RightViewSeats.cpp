// The panel's seat avatars: the game's seat windows by seat position (0 the local player's chair),
// each showing the avatar of the user on that seat's chair, his away picture and prop pictures;
// the mouse on a seat picks the user or opens his menu.

#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/panels/AvatarImageImpl.h"
#include "frame/panels/RightViewDlg.h"
#include "platform/controls/StaticTypes.h"
#include "platform/user/User.h"

namespace {

bool IsLive(HWND window) {
    return window != nullptr && ::IsWindow(window);
}

// The first tool number of the seats' tips: the panel's own take 1 to 12.
constexpr UINT kFirstSeatTool = 11;

} // namespace

CAvatarImageImpl* CRightViewDlg::SeatAvatar(int position) const {
    return position >= 0 && position < kSeats ? m_pSeatAvatars[position] : nullptr;
}

HWND CRightViewDlg::SeatWindow(int position) const {
    return SeatAvatar(position) != nullptr ? m_hSeatWindows[position] : nullptr;
}

void CRightViewDlg::AttachSeatAvatar(int position, HWND window, CAvatarImageImpl* avatar, int mode) {
    if (position < 0 || position >= kSeats || !IsLive(window) || avatar == nullptr) {
        return;
    }
    m_pSeatAvatars[position] = avatar;
    m_hSeatWindows[position] = window;
    m_nSeatModes[position] = mode;
    avatar->SetMouseSink(this);
    if (avatar->GetWindow() == nullptr) {
        avatar->AttachWindow(window);
        avatar->SetAwayMode(mode);
        ::SetWindowLong(window, GWL_STYLE, ::GetWindowLong(window, GWL_STYLE) | SS_NOTIFY);
    }
    if (position == g_nChairCount - 1) {
        m_Card.SetSeatAvatars(m_pSeatAvatars, g_nChairCount);
    }
    if (CPictureEx* picture = avatar->GetPicture()) {
        picture->SetAvatarSex(2);
    }
    ShowSeatAvatar(position, FALSE);
}

void CRightViewDlg::ShowSeatAvatar(int chair, BOOL show) {
    if (chair == -1) {
        for (int c = 0; c < g_nChairCount; ++c) {
            ShowSeatAvatar(c, show);
        }
        return;
    }
    if (chair < 0 || chair >= g_nChairCount) {
        return;
    }
    const int position = frame::SeatPosition(chair, g_nChairCount, g_nLocalChair);
    CAvatarImageImpl* avatar = SeatAvatar(position);
    const HWND window = SeatWindow(position);
    if (m_nSeatModes[position] > 3 || avatar == nullptr || !IsLive(window) || g_pFrameCore == nullptr) {
        return;
    }
    IClientUserInfo* user = frame::PanelUser(g_pFrameCore->vtbl->GetChairUserIndex(g_pFrameCore, chair));
    if (user == nullptr) {
        return;
    }
    CPictureEx* picture = avatar->GetPicture();
    if (show) {
        char path[260] = {};
        user->vtbl->GetAvatarPath(user, path, sizeof(path));
        picture->SetAvatarUrl(path);
        picture->SetAvatarParam(user->vtbl->GetExtValue2(user));
        picture->SetAvatarSex(user->vtbl->GetGender(user));
        picture->SetAvatarUserID(static_cast<int>(user->vtbl->GetUserID(user)));
        picture->SetDefaultFace(m_nSeatModes[position]);
        picture->SetAvatarType(0);
        picture->ShowAvatar();
        const char* maxim = user->vtbl->GetMaxim(user);
        char tip[64] = {};
        std::snprintf(tip, sizeof(tip), "%s", maxim != nullptr ? maxim : "");
        m_ToolTip.AddTool(window, kFirstSeatTool + static_cast<UINT>(position), tip);
    } else {
        picture->UnLoad();
    }
    ::ShowWindow(window, show ? SW_SHOW : SW_HIDE);
}

void CRightViewDlg::SetSeatAway(int chair, BOOL away) {
    if (chair < 0 || chair >= g_nChairCount) {
        return;
    }
    const int position = frame::SeatPosition(chair, g_nChairCount, g_nLocalChair);
    const HWND window = SeatWindow(position);
    // The away picture goes up only on a seat that shows; it comes down on any seat, so that a
    // player who left hidden away hands the next one a seat that is not away.
    if (IsLive(window) && (!away || ::IsWindowVisible(window))) {
        SeatAvatar(position)->vtbl->SetAway(SeatAvatar(position), away);
    }
}

void CRightViewDlg::ShowSeatPropertyAvatar(int position, int propId, int milliseconds) {
    if (CAvatarImageImpl* avatar = SeatAvatar(position)) {
        avatar->vtbl->ShowPropertyAvatar(avatar, propId, milliseconds);
    }
}

int CRightViewDlg::OnMouseEvent(int position, UINT message, WPARAM, LPARAM) {
    return OnSeatMouse(position, message);
}

BOOL CRightViewDlg::OnSeatMouse(int position, UINT message) {
    if (SeatAvatar(position) == nullptr) {
        return FALSE;
    }
    if (message == WM_MOUSEMOVE) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    if ((message != WM_LBUTTONUP && message != WM_RBUTTONDOWN) || g_pFrameCore == nullptr) {
        return TRUE;
    }
    const int chair = frame::SeatChair(position, g_nChairCount, g_nLocalChair);
    const WORD userIndex = g_pFrameCore->vtbl->GetChairUserIndex(g_pFrameCore, chair);
    if (frame::PanelUser(userIndex) == nullptr) {
        return TRUE;
    }
    if (message == WM_LBUTTONUP) {
        PickUser(userIndex);
    } else if (g_pRightViewSink != nullptr &&
               g_pRightViewSink->vtbl->GetOption(g_pRightViewSink, kOptionAutoSeat, nullptr) == 0) {
        ShowUserMenu(userIndex);
    }
    return TRUE;
}

/*
 * Puts one CPictureEx on a game's window and lets the game drive it through a table of plain
 * functions. Table calls are cast back to the object and run its methods, while mouse messages
 * travel the other way, from the picture to the seat sink with the chair added. AttachWindow has
 * to come first: until the picture has a living window, the drawing calls do nothing or return 0.
 */
#include "frame/panels/AvatarImageImpl.h"

#include "frame/base/FrameStart.h"
#include "frame/panels/ForcedAvatar.h"
#include "platform/base/Format.h"
#include "platform/user/User.h"

namespace {

// The cast is valid because only this class installs kAvatarTable. It must stay a static_cast,
// which corrects the address if the interface is not at the start of the object.
CAvatarImageImpl* Avatar(IAvatarImageEvent* self) {
    return static_cast<CAvatarImageImpl*>(self);
}

// A game calls by position in the table, so the order of the entries is part of the interface.
constexpr IAvatarImageEventVtbl kAvatarTable = {
    .Draw = [](IAvatarImageEvent* self, HDC dc) { Avatar(self)->Draw(dc); },
    .SetAway = [](IAvatarImageEvent* self, BOOL away) { return Avatar(self)->SetAway(away); },
    .IsAway = [](IAvatarImageEvent* self) { return Avatar(self)->IsAway(); },
    .ShowPropertyAvatar = [](IAvatarImageEvent* self, int propId,
                             int) { return Avatar(self)->ShowPropertyAvatar(propId); },
    .ShowForcedAvatar = [](IAvatarImageEvent* self, BOOL on, int sex, int number,
                           int propId) { return Avatar(self)->ShowForcedAvatar(on, sex, number, propId); },
    .Reserved5 = [](IAvatarImageEvent*) {},
};

} // namespace

CAvatarImageImpl::CAvatarImageImpl(std::unique_ptr<CPictureEx> picture, int chair)
    : IAvatarImageEvent{&kAvatarTable}, m_pPicture(std::move(picture)), m_nChair(chair) {
    if (m_pPicture != nullptr) {
        m_pPicture->SetMouseSink(this);
    }
}

// If the game's window has already gone there is nothing to unsubclass, and only the picture
// object is released.
CAvatarImageImpl::~CAvatarImageImpl() {
    if (PictureAlive()) {
        m_pPicture->UnLoad();
        // The game's window outlives the picture: it gets its own procedure back.
        m_pPicture->UnsubclassWindow();
    }
}

bool CAvatarImageImpl::PictureAlive() const {
    return m_pPicture != nullptr && m_pPicture->GetSafeHwnd() != nullptr &&
           ::IsWindow(m_pPicture->GetSafeHwnd());
}

// IsWindowVisible also looks at the parents, so a seat inside a hidden window counts as hidden.
bool CAvatarImageImpl::SeatVisible() const {
    return m_hSeatWindow != nullptr && ::IsWindow(m_hSeatWindow) && ::IsWindowVisible(m_hSeatWindow);
}

// The window is subclassed only while the picture has none, so attaching the same window again is
// harmless.
void CAvatarImageImpl::AttachWindow(HWND window) {
    m_hSeatWindow = window;
    if (window != nullptr && ::IsWindow(window) && m_pPicture != nullptr &&
        m_pPicture->GetSafeHwnd() == nullptr) {
        m_pPicture->SubclassWindow(window);
    }
}

// Without a sink the answer is 1, the same as the user card gives.
int CAvatarImageImpl::OnMouseEvent(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_pSeatSink != nullptr ? m_pSeatSink->OnMouseEvent(m_nChair, message, wParam, lParam) : 1;
}

void CAvatarImageImpl::Draw(HDC dc) {
    if (!PictureAlive() || !SeatVisible()) {
        return;
    }
    m_pPicture->CaptureParentBackground(dc);
}

// The value is reduced to TRUE or FALSE first, so 5 and 1 count as the same state and a repeated
// call does not reload the picture. With the window gone it returns 0 and keeps the stored state.
int CAvatarImageImpl::SetAway(BOOL away) {
    away = away ? TRUE : FALSE;
    if (away == m_bAway) {
        return m_bAway;
    }
    if (m_pPicture == nullptr) {
        return m_bAway;
    }
    if (!PictureAlive()) {
        return 0;
    }
    // The state changes before the file is loaded, so the seat counts as away even if the picture
    // cannot be read.
    m_bAway = away;
    if (away) {
        m_pPicture->UnLoad();
        const unsigned number = m_nAwayMode == 2 ? kAwayPictureMode2 : kAwayPicture;
        if (m_pPicture->Load(platform::FormatString("%s\\FrameResources\\%u.gif",
                                                    frame::StartValues().programFolder.c_str(), number)
                                 .c_str())) {
            m_pPicture->Draw();
        }
    } else if (SeatVisible()) {
        m_pPicture->ShowAvatar();
    }
    return m_bAway;
}

BOOL CAvatarImageImpl::ShowPropertyAvatar(int propId) {
    return PictureAlive() && m_pPicture->ShowPropertyAvatar(propId);
}

// Switching off returns 1 and brings the avatar back if the seat can be seen. Switching on returns
// whether the file was loaded; without a file name it returns 0 with the old picture already
// unloaded.
int CAvatarImageImpl::ShowForcedAvatar(BOOL on, int sex, int number, int propId) {
    if (!PictureAlive()) {
        return 0;
    }
    if (!on) {
        if (SeatVisible()) {
            m_pPicture->ShowAvatar();
        }
        return 1;
    }
    m_pPicture->UnLoad();
    const std::string file = frame::ForcedAvatarFile(frame::StartValues().programFolder, propId, sex, number);
    if (file.empty()) {
        return 0;
    }
    // The window is hidden while the file loads and shown again in either case, so a failed load
    // does not leave the seat hidden.
    m_pPicture->ShowWindow(SW_HIDE);
    const BOOL loaded = m_pPicture->Load(file.c_str());
    if (loaded) {
        m_pPicture->Draw();
    }
    m_pPicture->ShowWindow(SW_SHOW);
    return loaded;
}

#pragma once
// One chair's seat avatar: the avatar picture on the window the game gives for it, driven by the
// game through IAvatarImageEvent (away picture, a prop's picture, a forced transformation); the
// picture's mouse goes to the panel, by the seat position the avatar was made for.

#include "frame/panels/AvatarImageEvent.h"
#include "lobby/core/picture/MouseEventHook.h"
#include "lobby/core/picture/PictureEx.h"

#include <memory>

class CAvatarImageImpl : public IAvatarImageEvent, public IMouseEventHook {
public:
    // The away pictures, numbered resources of the frame: 241 for away mode 2, 242 otherwise.
    static constexpr unsigned kAwayPicture = 242;
    static constexpr unsigned kAwayPictureMode2 = 241;

    CAvatarImageImpl(std::unique_ptr<CPictureEx> picture, int chair);
    virtual ~CAvatarImageImpl();
    CAvatarImageImpl(const CAvatarImageImpl&) = delete;
    CAvatarImageImpl& operator=(const CAvatarImageImpl&) = delete;

    CPictureEx* GetPicture() const { return m_pPicture.get(); }
    HWND GetWindow() const { return m_hSeatWindow; }
    void SetMouseSink(IMouseEventSink* sink) { m_pSeatSink = sink; }
    void SetAwayMode(int mode) { m_nAwayMode = mode; }
    // The game's window becomes the picture.
    void AttachWindow(HWND window);

    int OnMouseEvent(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Draw(HDC dc);
    int SetAway(BOOL away);
    BOOL IsAway() const { return m_bAway; }
    BOOL ShowPropertyAvatar(int propId);
    int ShowForcedAvatar(BOOL on, int sex, int number, int propId);

private:
    bool PictureAlive() const;
    bool SeatVisible() const;

    std::unique_ptr<CPictureEx> m_pPicture;
    int m_nChair;
    IMouseEventSink* m_pSeatSink = nullptr;
    BOOL m_bAway = FALSE;
    HWND m_hSeatWindow = nullptr;
    int m_nAwayMode = 1;
};

#pragma once
// The frame's own panel as the start-up hands it to the frame dialog: the panel and the seat
// avatars it drives, which go first, while the game's windows still stand.

#include "frame/base/BuiltInPanel.h"
#include "frame/panels/AvatarImageImpl.h"
#include "frame/panels/RightViewDlg.h"

#include <memory>

class CBuiltInPanel final : public IBuiltInPanel {
public:
    CBuiltInPanel() = default;
    ~CBuiltInPanel() override = default;
    CBuiltInPanel(const CBuiltInPanel&) = delete;
    CBuiltInPanel& operator=(const CBuiltInPanel&) = delete;

    BOOL CreatePanel(CWnd* parent) override;
    HWND PanelWindow() const override { return m_Panel.GetSafeHwnd(); }
    IRightView* View() override { return &m_Panel; }
    void SetGameInfo(const tagGameInfo* info) override { m_Panel.SetGameInfo(info); }
    void SetGameWindow(HWND window) override { m_Panel.SetGameWindow(window); }
    void InitChatInput() override { m_Panel.InitChatInput(); }
    IAvatarImageEvent* SeatAvatar(int chair) override;
    void AttachSeatAvatar(int chair, HWND window, int mode) override;

    CRightViewDlg& Panel() { return m_Panel; }
    CAvatarImageImpl* SeatAvatarOf(int chair) const;

private:
    CRightViewDlg m_Panel;
    std::unique_ptr<CAvatarImageImpl> m_SeatAvatars[kSeats];
};

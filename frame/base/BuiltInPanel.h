#pragma once
// The frame's own right-hand panel as the frame dialog hosts it: a child window beside the game
// area, with the seat avatars the game shows on its own windows. The program's start-up makes it
// (frame/panels) and hands it to the main window, so that the core, below the panel, sees it only
// here and through its IRightView, the table a game's own panel implements too.

#include "platform/base/Types.h"

class CWnd;
struct IAvatarImageEvent;
struct IRightView;
struct tagGameInfo;

class IBuiltInPanel {
public:
    // The most chairs a table has, and so seat avatars.
    static constexpr int kSeats = 6;

    virtual ~IBuiltInPanel() = default;

    // The panel's window, a shown child of the dialog; false when it could not be made.
    virtual BOOL CreatePanel(CWnd* parent) = 0;
    // Null before CreatePanel or after the window went.
    virtual HWND PanelWindow() const = 0;
    // The table the core drives the panel through.
    virtual IRightView* View() = 0;
    virtual void SetGameInfo(const tagGameInfo* info) = 0;
    virtual void SetGameWindow(HWND window) = 0;
    // The chat input's phrases, the view's colours and the player's chat font.
    virtual void InitChatInput() = 0;
    // The seat avatar of a chair (0 to kSeats - 1), made on the first ask and kept with the panel;
    // null for another chair.
    virtual IAvatarImageEvent* SeatAvatar(int chair) = 0;
    // The window the game shows a chair's avatar in, with the game's mode: the panel drives the
    // avatar from then on.
    virtual void AttachSeatAvatar(int chair, HWND window, int mode) = 0;
};

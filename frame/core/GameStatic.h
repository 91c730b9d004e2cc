#pragma once
// The game area of the frame dialog: the parent of the game module's window, which it keeps at its
// own size, and the filter that hands the message ids the game registered straight to the game
// window, before the dialog could take them.

#include "platform/mfc/Static.h"

class CGameStatic : public CStatic {
public:
    // Null stops following: size changes no longer move the game window.
    void SetGameWindow(HWND window) { m_hGameWindow = window; }
    HWND GameWindow() const { return m_hGameWindow; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;

private:
    HWND m_hGameWindow = nullptr;
};

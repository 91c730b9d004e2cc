// The core's user menu: a game that brings its own panel (panel mode 2) gets the frame's user menu
// through the core's panel sink; the menu learns the local player and the room's seat allocation.

#include "frame/core/Quillet.h"
#include "frame/core/UserMenu.h"

void CQuillet::CreateUserMenu() {
    if (m_GameInfo.panelMode != kPanelModeOwn || m_pUserMenu != nullptr) {
        return;
    }
    auto menu = std::make_unique<CUserMenu>();
    if (menu->CreateHidden(m_FrameWindow) &&
        menu->Init(this, PanelSink(), m_wLocalUserIndex, 0, 0)) {
        m_pUserMenu = std::move(menu);
    } else if (menu->GetSafeHwnd() != nullptr) {
        menu->DestroyWindow();
    }
}

void CQuillet::DestroyUserMenu() {
    if (m_pUserMenu != nullptr && m_pUserMenu->GetSafeHwnd() != nullptr) {
        m_pUserMenu->DestroyWindow();
    }
    m_pUserMenu.reset();
}

void CQuillet::ShowUserMenu(WORD userIndex) {
    if (m_pUserMenu != nullptr) {
        m_pUserMenu->ShowUserMenu(userIndex);
    }
}

void CQuillet::OnAutoSeatMode() {
    m_bAutoSeat = TRUE;
    if (m_pUserMenu != nullptr) {
        m_pUserMenu->SetRestricted(TRUE);
    }
}

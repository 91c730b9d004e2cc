/*
 * Owns the hidden user menu that exists only in one panel mode, and passes requests on to it.
 * Until Create has succeeded, and again after Destroy, showing, restricting or changing the local
 * user does nothing, so callers need no check.
 */
#include "frame/core/QuilletUserMenu.h"

#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/core/UserMenu.h"

CQuilletUserMenu::CQuilletUserMenu(IQuilletPartHost& host) : m_Host(host) {}

CQuilletUserMenu::~CQuilletUserMenu() {
    Destroy();
}

void CQuilletUserMenu::Create(IQuillet* core, IRightViewSink* sink) {
    if (m_Host.GameInfo().panelMode != kPanelModeOwn || m_pMenu != nullptr) {
        return;
    }
    auto menu = std::make_unique<CUserMenu>();
    if (menu->CreateHidden(m_Host.FrameWindow()) && menu->Init(core, sink, m_Host.LocalUserIndex(), 0, 0)) {
        // Kept only when both the window and Init succeeded; otherwise the window is destroyed
        // before the object is freed.
        m_pMenu = std::move(menu);
    } else if (menu->GetSafeHwnd() != nullptr) {
        menu->DestroyWindow();
    }
}

void CQuilletUserMenu::Destroy() {
    // The window goes before the object that wraps it.
    if (m_pMenu != nullptr && m_pMenu->GetSafeHwnd() != nullptr) {
        m_pMenu->DestroyWindow();
    }
    m_pMenu.reset();
}

void CQuilletUserMenu::Show(WORD userIndex) {
    if (m_pMenu != nullptr) {
        m_pMenu->ShowUserMenu(userIndex);
    }
}

void CQuilletUserMenu::SetLocalUser(WORD userIndex) {
    if (m_pMenu != nullptr) {
        m_pMenu->SetLocalUser(userIndex);
    }
}

void CQuilletUserMenu::Restrict() {
    if (m_pMenu != nullptr) {
        m_pMenu->SetRestricted(TRUE);
    }
}

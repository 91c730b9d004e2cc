/*
 * Shows a popup menu for one user and runs the chosen command. Init stores the core, the sink and
 * the local player's place in the panel globals, and CreateHidden makes the window that owns the
 * popup; both come before ShowUserMenu. That method gathers the facts, builds the menu, waits for
 * a choice and sends it to this window, where OnCommand carries it out for the remembered user.
 */
#include "frame/core/UserMenu.h"

#include "frame/base/GameInfo.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/usermenu/UserMenuModel.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

void RegisterTemplate() {
    // The static makes the registration happen once, however many menus are constructed. It has to
    // be done before CreateHidden asks for the template by its id.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CUserMenu::kTemplateId;
        t.style = WS_POPUP;
        t.cx = 98;
        t.cy = 59;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// The local player's name, which a looker-on of his names as the one he watches.
std::string LocalName() {
    // Without a local user the name stays empty, as the buffer starts zeroed.
    IClientUserInfo* local = frame::PanelUser(g_wLocalUserIndex);
    char name[64] = {};
    if (local != nullptr) {
        local->vtbl->GetUserName(local, name, sizeof(name));
    }
    return name;
}

} // namespace

CUserMenu::CUserMenu() : CDialog(kTemplateId, nullptr) {
    RegisterTemplate();
}

BOOL CUserMenu::CreateHidden(HWND mainWindow) {
    m_hMainWindow = mainWindow;
    if (!Create(kTemplateId, nullptr)) {
        return FALSE;
    }
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CUserMenu::Init(IQuillet* core, IRightViewSink* sink, WORD localIndex, int localChair, int chairCount) {
    if (core == nullptr || sink == nullptr) {
        return FALSE;
    }
    // These globals are shared with the other code that uses them, so a second Init replaces the
    // values for every menu object.
    g_pFrameCore = core;
    g_pRightViewSink = sink;
    g_wLocalUserIndex = localIndex;
    g_nLocalChair = localChair;
    g_nChairCount = chairCount;
    return TRUE;
}

void CUserMenu::SetLocalUser(WORD userIndex) {
    g_wLocalUserIndex = userIndex;
}

BOOL CUserMenu::ShowUserMenu(WORD userIndex) {
    // Remembered before the popup opens, because OnCommand receives only the command id and takes
    // the target user from here.
    m_wUserIndex = userIndex;
    IRightViewSink* sink = g_pRightViewSink;
    if (userIndex == 0xFFFF || sink == nullptr) {
        return FALSE;
    }
    // Game info may be absent; score mode 0 is used then.
    const tagGameInfo* info = sink->vtbl->GetGameInfo(sink);
    frame::UserMenuFacts facts;
    if (!frame::GatherUserMenuFacts(frame::UserMenuOwner::Core, g_pFrameCore, sink, userIndex,
                                    g_wLocalUserIndex, LocalName().c_str(), m_bRestricted != FALSE,
                                    info != nullptr ? info->scoreMode : 0, &facts)) {
        return FALSE;
    }
    HMENU menu = frame::CreateUserMenu(frame::BuildUserMenu(facts));
    if (menu == nullptr) {
        return FALSE;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND; 0 means the
    // menu was dismissed or failed.
    const UINT chosen =
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    if (chosen != 0) {
        // Sent, not posted, so OnCommand has run before this method returns. TRUE below therefore
        // means the menu was put up, whether or not something was chosen.
        SendMessage(WM_COMMAND, chosen, 0);
    }
    return TRUE;
}

BOOL CUserMenu::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word holds the command id. An id the shared user menu code does not take goes on to
    // the dialog base.
    if (frame::RunUserMenuCommand(LOWORD(wParam), m_wUserIndex, g_wLocalUserIndex, g_pFrameCore,
                                  g_pRightViewSink, m_hMainWindow, this)) {
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The panel's own menu for one user of the table (the frame's one user menu model, in the panel's
// form) and what its commands do besides: the target combo follows the chat target.

#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/panels/RightViewDlg.h"
#include "frame/usermenu/UserMenuModel.h"
#include "platform/user/User.h"

BOOL CRightViewDlg::ShowUserMenu(WORD userIndex) {
    m_wMenuUser = userIndex;
    IRightViewSink* sink = g_pRightViewSink;
    frame::UserMenuFacts facts;
    if (userIndex == kEverybody || sink == nullptr ||
        !frame::GatherUserMenuFacts(
            frame::UserMenuOwner::Panel, g_pFrameCore, sink, userIndex, g_wLocalUserIndex, m_szLocalName,
            sink->vtbl->GetOption(sink, kOptionAutoSeat, nullptr) != 0, m_GameInfo.scoreMode, &facts)) {
        return FALSE;
    }
    HMENU menu = frame::CreateUserMenu(frame::BuildUserMenu(facts));
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const UINT chosen =
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    if (chosen != 0) {
        OnUserMenuCommand(chosen);
    }
    return TRUE;
}

bool CRightViewDlg::OnUserMenuCommand(UINT id) {
    IRightViewSink* sink = g_pRightViewSink;
    if (sink == nullptr) {
        return false;
    }
    if (id == frame::kMenuNothing) {
        sink->vtbl->Reserved6(sink);
        return true;
    }
    if (!frame::RunUserMenuCommand(id, m_wMenuUser, g_wLocalUserIndex, g_pFrameCore, sink,
                                   ::GetAncestor(m_hWnd, GA_ROOT), this)) {
        return false;
    }
    if (id == frame::kMenuTalk || id == frame::kMenuStopTalk) {
        SelectTarget(id == frame::kMenuTalk ? m_wMenuUser : kEverybody);
    }
    return true;
}

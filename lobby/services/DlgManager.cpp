/*
 * Gives an administrator a form for one message, which becomes a packet sent on the room's link.
 * The constructor registers the form's layout, DoDataExchange ties the controls to the public
 * fields in both directions, and OnPublish pulls the controls into those fields before it builds
 * the packet. The window is hidden rather than ended, so the link and the fields last from one
 * opening to the next.
 */
#include "lobby/services/DlgManager.h"

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/services/ManagerMsg.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgManager::kTemplateId;
        t.caption = "网络管理";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        t.cx = 260;
        t.cy = 150;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        // The three scope buttons form one group: WS_GROUP on the first opens it and WS_GROUP on
        // the advert box ends it. DDX_Radio counts within that group, so their order here gives
        // the scope number 0, 1 or 2.
        t.controls = {
            {CDlgManager::kMessage, "Edit", "",
             shown | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 7, 7, 246, 70},
            {CDlgManager::kScopeFirst, "Button", "本服务器",
             shown | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 7, 84, 70, 10},
            {1120, "Button", "本游戏所有服务器", shown | BS_AUTORADIOBUTTON, 80, 84, 90, 10},
            {1121, "Button", "所有服务器", shown | BS_AUTORADIOBUTTON, 175, 84, 70, 10},
            {CDlgManager::kAdvert, "Button", "广告消息(用户进入服务器或进入游戏时发给用户)",
             shown | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 7, 100, 246, 10},
            {CDlgManager::kPublish, "Button", "发布信息", shown | WS_TABSTOP | BS_PUSHBUTTON, 140, 126, 55,
             16},
            {IDOK, "Button", "退出", shown | WS_TABSTOP | BS_DEFPUSHBUTTON, 200, 126, 53, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgManager::CDlgManager(CWnd* parent) : CDialog(kTemplateId, parent) {
    RegisterTemplate();
}

void CDlgManager::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kMessage, m_strMessage, sizeof(m_strMessage));
    DDV_MaxChars(pDX, m_strMessage, kMaxMessage);
    DDX_Radio(pDX, kScopeFirst, m_nScope);
    DDX_Check(pDX, kAdvert, m_bAdvert);
}

BOOL CDlgManager::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kPublish && HIWORD(wParam) == BN_CLICKED) {
        OnPublish();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// UpdateData runs DoDataExchange; a text over kMaxMessage fails there and nothing is sent. After a
// send the window stays open with its values.
void CDlgManager::OnPublish() {
    if (!UpdateData(TRUE)) {
        return;
    }
    const BYTE type = m_bAdvert ? GR_ADMIN_BROADCAST13 : GR_ADMIN_BROADCAST9;
    const std::vector<BYTE> packet =
        manager::BuildAdminMessage(type, static_cast<WORD>(m_nScope), m_strMessage);
    if (m_pLink != nullptr) {
        m_pLink->SendShort(GR_OLD_ADMIN, packet.data(), static_cast<WORD>(packet.size()));
    }
}

void CDlgManager::OnOK() {
    ShowWindow(SW_HIDE);
}

void CDlgManager::OnCancel() {
    ShowWindow(SW_HIDE);
}

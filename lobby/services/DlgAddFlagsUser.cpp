/*
 * Edits one marked player through the dialog's public members, which carry the data both ways. The
 * owner fills them and picks add or modify mode before the dialog opens; OnInitDialog copies them
 * into the controls, and OnOK copies the controls back and checks them. OK closes the dialog only
 * with a nonzero game ID and a name that is not empty. Storing the result is left to the owner.
 */
#include "lobby/services/DlgAddFlagsUser.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/DialogButtons.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/MessageBoxTypes.h"

#include <cstdlib>

namespace {

void RegisterTemplate() {
    // The static's initializer runs once, on the first construction; later dialogs reuse the
    // registered template.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_ADD_FLAGS_USER;
        t.caption = "增加玩家信息：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 200;
        t.cy = 150;
        const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
        const DWORD edit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        t.controls = {
            {0xFFFF, "Static", "游戏 ID：", label, 10, 12, 44, 12},
            {IDC_FLAGS_USER_GAMEID, "Edit", "", edit | ES_NUMBER, 56, 10, 134, 14},
            {0xFFFF, "Static", "用户名：", label, 10, 32, 44, 12},
            {IDC_FLAGS_USER_NAME, "Edit", "", edit, 56, 30, 134, 14},
            {0xFFFF, "Static", "关系：", label, 10, 52, 44, 12},
            {IDC_FLAGS_USER_RELATION, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
             56, 50, 134, 12},
            {0xFFFF, "Static", "备注：", label, 10, 72, 44, 12},
            {IDC_FLAGS_USER_NOTE, "Edit", "", edit, 56, 70, 134, 40},
            {IDOK, "Button", "确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 56, 122, 50, 16},
            {IDCANCEL, "Button", "取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 120, 122, 50, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgAddFlagsUser::CDlgAddFlagsUser(CWnd* parent) : CSkinDialog(IDD_ADD_FLAGS_USER, parent) {
    RegisterTemplate();
}

BOOL CDlgAddFlagsUser::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    BindDialogButtons(*this, {{&m_btOK, IDOK}, {&m_btCancel, IDCANCEL}});
    // Modify mode locks the two fields that identify the player. OnOK still reads them, since
    // disabled controls keep their text.
    if (!m_bAddMode) {
        SetWindowText("修改玩家信息：");
        GetDlgItem(IDC_FLAGS_USER_GAMEID)->EnableWindow(FALSE);
        GetDlgItem(IDC_FLAGS_USER_NAME)->EnableWindow(FALSE);
    }
    // Nine digits keep the ID at 999999999 or below, which fits a DWORD and the 16-byte buffer in
    // OnOK.
    SendDlgItemMessage(IDC_FLAGS_USER_GAMEID, EM_LIMITTEXT, 9);
    SendDlgItemMessage(IDC_FLAGS_USER_NAME, EM_LIMITTEXT, sizeof(m_szUserName) - 1);
    SendDlgItemMessage(IDC_FLAGS_USER_NOTE, EM_LIMITTEXT, sizeof(m_szNote) - 1);
    SetDlgItemText(IDC_FLAGS_USER_NAME, m_szUserName);
    SetDlgItemText(IDC_FLAGS_USER_NOTE, m_szNote);
    // Zero stands for no ID yet, so the field stays empty instead of showing 0.
    if (m_dwUserID != 0) {
        SetDlgItemText(IDC_FLAGS_USER_GAMEID,
                       platform::FormatString("%lu", static_cast<unsigned long>(m_dwUserID)).c_str());
    }
    // The order matters: an item's index is the relation byte, so 1 is marked and 2 unwelcome. The
    // first two texts differ from those of RelationText, so the choice must be read back by index,
    // not by text.
    for (LPCSTR item : {"普通玩家", "喜爱玩家", "不受欢迎"}) {
        SendDlgItemMessage(IDC_FLAGS_USER_RELATION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendDlgItemMessage(IDC_FLAGS_USER_RELATION, CB_SETCURSEL, m_cbRelation);
    CenterWindow();
    return TRUE;
}

void CDlgAddFlagsUser::OnOK() {
    // The members are overwritten before the checks, so after a refused OK and then a cancel they
    // hold what was typed. The owner should use them only when the dialog ended with OK.
    GetDlgItemText(IDC_FLAGS_USER_NAME, m_szUserName, sizeof(m_szUserName));
    GetDlgItemText(IDC_FLAGS_USER_NOTE, m_szNote, sizeof(m_szNote));
    char gameID[16]{};
    GetDlgItemText(IDC_FLAGS_USER_GAMEID, gameID, sizeof(gameID));
    // An empty field gives 0, which the check below refuses.
    m_dwUserID = static_cast<DWORD>(std::strtoul(gameID, nullptr, 10));
    const int selected = static_cast<int>(SendDlgItemMessage(IDC_FLAGS_USER_RELATION, CB_GETCURSEL));
    // No selection is reported as -1 and becomes the normal relation: a dialog opened with
    // relation 3 selects nothing and returns 0.
    m_cbRelation = static_cast<BYTE>(selected >= 0 ? selected : 0);
    if (m_dwUserID == 0) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "用户游戏 ID 号码不正确，请重新输入！", MB_ICONQUESTION);
        GotoDlgCtrl(GetDlgItem(IDC_FLAGS_USER_GAMEID));
        return;
    }
    if (m_szUserName[0] == 0) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "用户名字不能为空，请重新输入！", MB_ICONQUESTION);
        GotoDlgCtrl(GetDlgItem(IDC_FLAGS_USER_NAME));
        return;
    }
    CSkinDialog::OnOK();
}

/*
 * Edits the room options for invitations, seating, list clicks and the table password on a copy of
 * the record. SetRoomOption supplies the copy before the window is created, OnInitDialog shows it,
 * SaveOptions checks the input and replaces it, and GetRoomOption hands the result out. The click
 * actions are numeric codes that index one table of texts; each list offers a subset and keeps the
 * code as item data. The password is wiped from its member whenever it is replaced and when the
 * page is destroyed.
 */
#include "lobby/services/DlgOptionRoom.h"

#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/options/SettingsFiles.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

// The position is the action code kept in the room options, so reordering or inserting texts would
// change the meaning of stored values.
constexpr LPCSTR kActions[] = {"没有任何动作",         "发送私聊短语",     "显示功能菜单",
                               "查看用户详细资料",     "寻找有空位的桌子", "自定义条件寻位",
                               "显示用户所坐的游戏桌", "显示网管专用菜单"};

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgOptionRoom::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 209;
        t.cy = 172;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        const DWORD check = shown | WS_TABSTOP | BS_AUTOCHECKBOX;
        const DWORD combo = shown | WS_TABSTOP | CBS_DROPDOWNLIST;
        // WS_GROUP on kInviteAny opens the radio group and the one on kSitImmediately closes it,
        // so the three invitation buttons exclude only each other. kFriendListTop is created
        // hidden, at the same place as kSitImmediately.
        t.controls = {
            {CDlgOptionRoom::kInviteAny, "Button", "接受任何邀请",
             shown | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 14, 20, 100, 10},
            {CDlgOptionRoom::kInviteFriends, "Button", "只接受朋友邀请", shown | BS_AUTORADIOBUTTON, 14, 32,
             100, 10},
            {CDlgOptionRoom::kInviteNone, "Button", "不接受任何邀请", shown | BS_AUTORADIOBUTTON, 14, 44, 100,
             10},
            {CDlgOptionRoom::kSitImmediately, "Button", "自动加入时,直接坐到选到的桌上", check | WS_GROUP, 14,
             60, 180, 10},
            {CDlgOptionRoom::kFriendListTop, "Button", "对“用户名”排序时，总将朋友列在前面",
             WS_CHILD | BS_AUTOCHECKBOX, 14, 60, 180, 10},
            {CDlgOptionRoom::kMagicWand, "Button", "点击道具时,直接出现魔法棒", check, 14, 74, 180, 10},
            {1300, "Static", "点击自动加入按钮：", shown, 14, 92, 74, 10},
            {CDlgOptionRoom::kHitAutoJoin, "ComboBox", "", combo, 90, 90, 100, 12},
            {1301, "Static", "左键单击用户列表：", shown, 14, 110, 74, 10},
            {CDlgOptionRoom::kLeftClickList, "ComboBox", "", combo, 90, 108, 100, 12},
            {1302, "Static", "右键单击用户列表：", shown, 14, 128, 74, 10},
            {CDlgOptionRoom::kRightClickList, "ComboBox", "", combo, 90, 126, 100, 12},
            {CDlgOptionRoom::kCarryPassword, "Button", "桌子携带密码：", check, 14, 148, 70, 10},
            {CDlgOptionRoom::kPassword, "Edit", "",
             shown | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 90, 146, 100, 12},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgOptionRoom::CDlgOptionRoom() : CDlgOptionBase(kTemplateId) {
    RegisterTemplate();
}

CDlgOptionRoom::~CDlgOptionRoom() {
    platform::WipeSecret(m_strPassword);
}

// Codes 0 to 7 have a text; any other gives null, which FillActions takes as nothing to select.
LPCSTR CDlgOptionRoom::ActionText(int code) {
    return code >= 0 && code < static_cast<int>(std::size(kActions)) ? kActions[code] : nullptr;
}

int CDlgOptionRoom::SetRoomOption(const tagRoomOptions& options, BOOL carry, LPCSTR password) {
    m_Room = options;
    m_bCarry = carry;
    char cut[16] = {};
    // A null password counts as empty; a longer one is cut to the 15 bytes that fit beside the
    // terminator.
    platform::CopyGbk(cut, password != nullptr ? password : "");
    // Wiped before the assignment, because a shorter new password would overwrite only the start
    // of the old one.
    platform::WipeSecret(m_strPassword);
    m_strPassword = cut;
    platform::WipeSecret(cut, sizeof(cut));
    m_bEnabled = TRUE;
    return 1;
}

BOOL CDlgOptionRoom::GetRoomOption(tagRoomOptions& options, BOOL& carry, char (&password)[16]) const {
    if (!m_bCreated) {
        return FALSE;
    }
    // Copies just this page's fields, so the message flags in the same record, which another page
    // edits, are not overwritten with older values.
    options.cbInviteMode = m_Room.cbInviteMode;
    options.bSitImmediately = m_Room.bSitImmediately;
    options.bFriendListTop = m_Room.bFriendListTop;
    options.nActionHitAutoJoin = m_Room.nActionHitAutoJoin;
    options.nActionLeftClickList = m_Room.nActionLeftClickList;
    options.nActionRightClickList = m_Room.nActionRightClickList;
    options.bShowMagicWandDr = m_Room.bShowMagicWandDr;
    carry = m_bCarry;
    platform::CopyGbk(password, m_strPassword);
    return TRUE;
}

// `codes` index the table directly and must lie within it. The entry whose text begins with the
// wanted text is selected; a stored code that is not offered, such as 7 for a left click, selects
// nothing and is saved as 0 by SelectedAction.
void CDlgOptionRoom::FillActions(int id, std::initializer_list<int> codes, int selected) {
    const LPCSTR wanted = ActionText(selected);
    for (const int code : codes) {
        AddChoice(id, kActions[code], code,
                  wanted != nullptr && std::strncmp(kActions[code], wanted, std::strlen(wanted)) == 0);
    }
}

int CDlgOptionRoom::SelectedAction(int id) const {
    return static_cast<int>(SelectedChoice(id, 0));
}

BOOL CDlgOptionRoom::OnInitDialog() {
    CDlgOptionBase::OnInitDialog();
    FillActions(kLeftClickList, {0, 1, 2, 3, 6}, m_Room.nActionLeftClickList);
    FillActions(kRightClickList, {0, 1, 2, 3, 6}, m_Room.nActionRightClickList);
    FillActions(kHitAutoJoin, {4, 5}, m_Room.nActionHitAutoJoin);
    SetCheck(kCarryPassword, m_bCarry);
    SetCheck(kSitImmediately, m_Room.bSitImmediately);
    SetCheck(kMagicWand, m_Room.bShowMagicWandDr);
    SetCheck(kFriendListTop, m_Room.bFriendListTop);
    SendDlgItemMessage(kPassword, EM_LIMITTEXT, 15);
    SetDlgItemText(kPassword, m_strPassword.c_str());
    // Any mode other than 0 and 1 shows as kInviteNone and is saved as 2.
    const int invite = m_Room.cbInviteMode == 0   ? kInviteAny
                       : m_Room.cbInviteMode == 1 ? kInviteFriends
                                                  : kInviteNone;
    // The call takes the lowest and the highest ID of the group, so kInviteNone must stay the
    // smallest and kInviteAny the largest, with kInviteFriends between them.
    CheckRadioButton(kInviteNone, kInviteAny, invite);
    ScaleChildrenForDpi(this);
    return TRUE;
}

BOOL CDlgOptionRoom::SaveOptions(int) {
    // Values are collected in locals first, so a refusal leaves the page's earlier options, carry
    // flag and password intact. bFriendListTop is not read from its hidden box and keeps the value
    // it was given.
    tagRoomOptions room = m_Room;
    room.bSitImmediately = GetCheck(kSitImmediately);
    room.bShowMagicWandDr = GetCheck(kMagicWand);
    const BOOL carry = GetCheck(kCarryPassword);
    room.nActionLeftClickList = SelectedAction(kLeftClickList);
    room.nActionRightClickList = SelectedAction(kRightClickList);
    room.nActionHitAutoJoin = SelectedAction(kHitAutoJoin);
    room.cbInviteMode = GetCheck(kInviteAny) ? 0 : GetCheck(kInviteFriends) ? 1 : 2;
    std::string password = ControlText(kPassword, 15);
    // An empty password is refused only while carrying is ticked; with the box clear, whatever was
    // typed is still kept.
    if (carry && password.empty()) {
        return Refuse("您的携带密码还没有输入，请输入携带密码！", kPassword);
    }
    m_Room = room;
    m_bCarry = carry;
    platform::WipeSecret(m_strPassword);
    m_strPassword = std::move(password);
    // This one setting also goes to the user's INI at once, independently of GetRoomOption, and
    // only after the password check has passed.
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsRoom", "ShowMagicWandDr",
                                   room.bShowMagicWandDr ? "1" : "0");
    return TRUE;
}

/*
 * Carries the lobby preferences from the option record to the controls and back. SetLobbyOption
 * has to run before the window is created, because OnInitDialog fills the controls from the
 * members it sets. SaveOptions moves the control states into those members, and GetLobbyOption
 * then copies them to the caller's record. The boss key takes another path: it goes straight
 * between its control and the settings file and never passes through the record.
 */
#include "lobby/services/DlgOptionCorvane.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/options/SettingsFiles.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/HotKeyTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

// These bits match the modifier values of RegisterHotKey. The hot-key control numbers them
// differently, with Shift as 1 and Alt as 4, so the two sets must be converted and never mixed.
constexpr int kRegisterAlt = 1;
constexpr int kRegisterControl = 2;
constexpr int kRegisterShift = 4;

void RegisterTemplate() {
    // The static's initializer runs once per process, so further page objects do not register the
    // template again.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgOptionCorvane::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 209;
        t.cy = 172;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        const DWORD check = shown | WS_TABSTOP | BS_AUTOCHECKBOX;
        t.controls = {
            {CDlgOptionCorvane::kRememberPassword, "Button", "记住密码（公共使用环境慎用）", check, 14, 28,
             180, 10},
            {CDlgOptionCorvane::kExpandedList, "Button", "自动展开最后一次进入的游戏列表", check, 14, 44, 180,
             10},
            {CDlgOptionCorvane::kStartFriends, "Button", "启动游戏大厅时显示我的好友", check, 14, 60, 180,
             10},
            {1310, "Static", "自动进入游戏：", shown, 14, 80, 60, 10},
            {CDlgOptionCorvane::kAutoGameKind, "ComboBox", "", shown | WS_TABSTOP | CBS_DROPDOWNLIST, 76, 78,
             110, 12},
            {1311, "Static", "老板键：", shown, 14, 100, 60, 10},
            {CDlgOptionCorvane::kBossKey, HOTKEY_CLASS, "", shown | WS_TABSTOP | WS_BORDER, 76, 98, 110, 12},
            {1312, "Static", "应用新的老板键，需要重新启动", shown, 76, 114, 120, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgOptionCorvane::CDlgOptionCorvane() : CDlgOptionBase(kTemplateId) {
    // The template must be known before CreatePage asks for a dialog of this ID.
    RegisterTemplate();
}

int CDlgOptionCorvane::SetLobbyOption(const CLobbyOptions& options) {
    m_bRememberPassword = options.m_bRememberPassword;
    m_bExpandedList = options.m_bExpandedList;
    m_nReserved = options.m_nReserved;
    m_bStartREVazoV1 = options.m_bStartREVazoV1;
    m_nAutoGameKind = options.m_nAutoGameKind;
    m_bEnabled = TRUE;
    return 1;
}

// Without a created window the record stays untouched and the result is FALSE, so a page that was
// never opened changes nothing.
BOOL CDlgOptionCorvane::GetLobbyOption(CLobbyOptions& options) const {
    if (m_bCreated) {
        // A choice the page shows but the user did not change stays as it was (read or not).
        if (m_bRememberPassword != options.m_bRememberPassword) {
            options.SetRememberPassword(m_bRememberPassword);
        }
        options.m_bExpandedList = m_bExpandedList;
        options.m_nReserved = m_nReserved;
        options.m_bStartREVazoV1 = m_bStartREVazoV1;
        options.m_nAutoGameKind = m_nAutoGameKind;
    }
    return m_bCreated;
}

// Translates bit by bit. For example, 3 (Alt 1 and Control 2) becomes HOTKEYF_ALT 4 plus
// HOTKEYF_CONTROL 2, which is 6.
WORD CDlgOptionCorvane::ToHotKeyFlags(int registration) {
    WORD flags = 0;
    flags |= (registration & kRegisterAlt) != 0 ? HOTKEYF_ALT : 0;
    flags |= (registration & kRegisterControl) != 0 ? HOTKEYF_CONTROL : 0;
    flags |= (registration & kRegisterShift) != 0 ? HOTKEYF_SHIFT : 0;
    return flags;
}

// The inverse of ToHotKeyFlags: control flags 6 give 3 again.
int CDlgOptionCorvane::ToRegistration(WORD hotKeyFlags) {
    int registration = 0;
    registration |= (hotKeyFlags & HOTKEYF_ALT) != 0 ? kRegisterAlt : 0;
    registration |= (hotKeyFlags & HOTKEYF_CONTROL) != 0 ? kRegisterControl : 0;
    registration |= (hotKeyFlags & HOTKEYF_SHIFT) != 0 ? kRegisterShift : 0;
    return registration;
}

BOOL CDlgOptionCorvane::OnInitDialog() {
    CDlgOptionBase::OnInitDialog();
    SetCheck(kRememberPassword, m_bRememberPassword);
    SetCheck(kExpandedList, m_bExpandedList);
    SetCheck(kStartFriends, m_bStartREVazoV1);
    // The member must be attached to its control before SetHotKey below can reach it.
    m_BossKey.SubclassDlgItem(kBossKey, this);
    // With nothing stored, the defaults give Alt+F12.
    const int key = g_SettingsFiles.ReadIniInt(INI_KIND_USER, "HotKey", "KeyVirtual", VK_F12);
    const int modifiers = g_SettingsFiles.ReadIniInt(INI_KIND_USER, "HotKey", "KeyModifiers", kRegisterAlt);
    m_BossKey.SetHotKey(static_cast<WORD>(key), ToHotKeyFlags(modifiers));
    // Added first, so it is entry 0, which the fallback below relies on.
    AddChoice(kAutoGameKind, "不自动进入游戏", kNoKind, m_nAutoGameKind == kNoKind);
    if (g_pControlBar != nullptr) {
        DWORD kind = 0;
        // The list ends at the first index for which GetGameKindAt returns null; the same call
        // fills `kind` for the entry's item data.
        for (std::size_t i = 0; LPCSTR name = g_pControlBar->GetGameKindAt(i, &kind); ++i) {
            AddChoice(kAutoGameKind, name, static_cast<LPARAM>(kind),
                      static_cast<int>(kind) == m_nAutoGameKind);
        }
    }
    // Reached when the stored kind is not among the entries, for instance when there is no control
    // bar to list them. Entry 0 is then shown, and a save stores its kNoKind.
    if (SendDlgItemMessage(kAutoGameKind, CB_GETCURSEL) == CB_ERR) {
        SendDlgItemMessage(kAutoGameKind, CB_SETCURSEL, 0);
    }
    ScaleChildrenForDpi(this);
    return TRUE;
}

BOOL CDlgOptionCorvane::OnCommand(WPARAM wParam, LPARAM lParam) {
    // An automatic check box has already changed state when BN_CLICKED arrives, so GetCheck sees
    // the new state and the call runs on ticking, not on clearing. The command still goes on to
    // the base class.
    if (LOWORD(wParam) == kStartFriends && HIWORD(wParam) == BN_CLICKED && GetCheck(kStartFriends) &&
        g_pControlBar != nullptr) {
        g_pControlBar->StartYixThread();
    }
    return CDlgOptionBase::OnCommand(wParam, lParam);
}

// Accepts whatever the controls hold and ignores the reason. The boss key is written to the file
// right here, without waiting for GetLobbyOption.
BOOL CDlgOptionCorvane::SaveOptions(int) {
    m_bRememberPassword = GetCheck(kRememberPassword);
    m_bExpandedList = GetCheck(kExpandedList);
    m_bStartREVazoV1 = GetCheck(kStartFriends);
    WORD key = 0;
    WORD flags = 0;
    m_BossKey.GetHotKey(key, flags);
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "HotKey", "KeyVirtual", key);
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "HotKey", "KeyModifiers", ToRegistration(flags));
    // The mask keeps the low 16 bits, through which kNoKind (0xFFFF) passes unchanged. With no
    // selection the previous kind stays.
    m_nAutoGameKind = static_cast<int>(SelectedChoice(kAutoGameKind, m_nAutoGameKind) & 0xFFFF);
    return TRUE;
}

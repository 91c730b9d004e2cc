/*
 * Offers the lobby's colour schemes and applies the chosen one. OnInitDialog derives the selected
 * entry from the skin folder in the global settings, and SaveOptions writes the folder name to the
 * user INI, fills the colours in g_LobbyOptions and passes two of them to the control bar. The
 * scheme number links these steps: it is the value of the combo entry, the index into m_szSkins
 * and the argument of ApplySchemeColours.
 */
#include "lobby/services/DlgOptionSkin.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kServerListBack = RGB(55, 132, 184);

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgOptionSkin::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 209;
        t.cy = 172;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        t.controls = {
            {1313, "Static", "界面方案：", shown, 14, 30, 50, 10},
            {CDlgOptionSkin::kScheme, "ComboBox", "", shown | WS_TABSTOP | CBS_DROPDOWNLIST, 66, 28, 110, 60},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap to a
    // huge position and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

CDlgOptionSkin::CDlgOptionSkin() : CDlgOptionBase(kTemplateId) {
    RegisterTemplate();
    m_bEnabled = TRUE;
}

// Trailing slashes of both kinds are dropped first, so "Skins\Blue\" is compared as "Skins\Blue"
// and gives 1. The comparison is case-sensitive: "blue" gives 0.
int CDlgOptionSkin::SchemeOfSkinPath(const std::string& path) {
    std::string trimmed = path;
    while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) {
        trimmed.pop_back();
    }
    return EndsWith(trimmed, "Blue") ? 1 : 0;
}

void CDlgOptionSkin::ApplySchemeColours(int scheme, CLobbyOptions& options) {
    // These three colours do not depend on the scheme; the branches below set the user list
    // background and the chat colours.
    options.m_crServerListBack = kServerListBack;
    options.m_crUserListText = kWhite;
    options.m_crServerListText = kWhite;
    if (scheme == 1) {
        options.m_crUserListBack = RGB(135, 170, 220);
        options.m_crChatBack = RGB(135, 170, 220);
        options.m_crChatUserName = RGB(0, 0, 0);
    } else {
        options.m_crUserListBack = RGB(85, 135, 180);
        options.m_crChatBack = RGB(91, 139, 208);
        options.m_crChatUserName = RGB(190, 220, 240);
    }
}

BOOL CDlgOptionSkin::OnInitDialog() {
    CDlgOptionBase::OnInitDialog();
    const int scheme = SchemeOfSkinPath(g_GlobalSettings.m_szSkinFolder);
    AddChoice(kScheme, "默认界面方案", 0, scheme == 0);
    AddChoice(kScheme, "水晶蓝", 1, scheme == 1);
    AddChoice(kScheme, "玫瑰红", 2, false);
    ScaleChildrenForDpi(this);
    return TRUE;
}

BOOL CDlgOptionSkin::SaveOptions(int) {
    const int scheme = static_cast<int>(SelectedChoice(kScheme, 0));
    if (scheme == 0 || scheme == 1) {
        g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsSkin", "SkinPath", m_szSkins[scheme]);
    }
    // The options must have their colours before the control bar is told, since the call below
    // reads the list background back from them.
    ApplySchemeColours(scheme, g_LobbyOptions);
    // The control bar is optional here; without one, the INI entry and the options are still
    // updated.
    if (g_pControlBar != nullptr) {
        g_pControlBar->SetGameListColours(kWhite, g_LobbyOptions.m_crServerListBack);
    }
    return TRUE;
}

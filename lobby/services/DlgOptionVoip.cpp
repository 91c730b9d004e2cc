/*
 * Shows three radio buttons for voice invitations and keeps the choice as a number in the user
 * INI. The page holds no copy of its own: OnInitDialog reads the setting through ReadAnswerType,
 * and SaveOptions writes it straight back. The position of a button in kRadios is the stored
 * number, so the array has to stay in the order of AnswerType.
 */
#include "lobby/services/DlgOptionVoip.h"

#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/options/SettingsFiles.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

constexpr int kRadios[3] = {CDlgOptionVoip::kAnswerAny, CDlgOptionVoip::kAnswerAsk,
                            CDlgOptionVoip::kAnswerNone};

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgOptionVoip::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 209;
        t.cy = 172;
        const DWORD radio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
        // WS_GROUP on the first button alone puts the three into one group, in which ticking one
        // clears the others.
        t.controls = {
            {CDlgOptionVoip::kAnswerAny, "Button", "接收任何语音要求", radio | WS_GROUP, 14, 28, 170, 10},
            {CDlgOptionVoip::kAnswerAsk, "Button", "需要确定后才接收语音要求", radio, 14, 44, 170, 10},
            {CDlgOptionVoip::kAnswerNone, "Button", "不接收任何语音要求", radio, 14, 60, 170, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgOptionVoip::CDlgOptionVoip() : CDlgOptionBase(kTemplateId) {
    RegisterTemplate();
    m_bEnabled = TRUE;
}

int CDlgOptionVoip::ReadAnswerType() {
    const int type = g_SettingsFiles.ReadIniInt(INI_KIND_USER, "OptionsVoip", "AnswerType", kAsk);
    // The range check also keeps the result a valid index into kRadios for OnInitDialog; a stored
    // 7 comes back as 1.
    return type >= kTakeAny && type <= kRefuseAll ? type : kAsk;
}

BOOL CDlgOptionVoip::OnInitDialog() {
    CDlgOptionBase::OnInitDialog();
    SetCheck(kRadios[ReadAnswerType()], TRUE);
    ScaleChildrenForDpi(this);
    return TRUE;
}

BOOL CDlgOptionVoip::SaveOptions(int) {
    // With no button ticked, "ask" is what gets stored.
    int type = kAsk;
    for (int i = 0; i < 3; ++i) {
        if (GetCheck(kRadios[i])) {
            type = i;
        }
    }
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsVoip", "AnswerType", type);
    return TRUE;
}

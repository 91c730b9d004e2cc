/*
 * Shows three switches as check boxes in a modal dialog whose template is built in memory. The
 * values travel through a working copy: the boxes are set from it on opening and written back to
 * it on OK, and only then does it replace the caller's switches.
 */
#include "tools/sample_game/TictacSettings.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/Styles.h"

#include <memory>

namespace {

constexpr DWORD kBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

std::shared_ptr<const platform::DialogTemplate> SettingsTemplate() {
    auto t = std::make_shared<platform::DialogTemplate>();
    t->caption = kTictacSettingsCaption;
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t->cx = 150;
    t->cy = 82;
    t->controls = {
        {kTictacSoundBox, "Button", "打开游戏声音", kBox, 12, 10, 126, 12},
        {kTictacFlashBox, "Button", "轮到我时闪动窗口", kBox, 12, 26, 126, 12},
        {kTictacUserInOutBox, "Button", "显示用户进出信息", kBox, 12, 42, 126, 12},
        {IDOK, "Button", "确定", kPush | BS_DEFPUSHBUTTON, 26, 62, 44, 14},
        {IDCANCEL, "Button", "取消", kPush, 80, 62, 44, 14},
    };
    return t;
}

class CTictacSettings : public CDialog {
public:
    // Template id 0, since InitModalIndirect supplies the template before DoModal.
    CTictacSettings(TictacSwitches& switches, CWnd* owner) : CDialog(0, owner), m_switches(switches) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Any nonzero value ticks the box, but OnOK stores only 0 or 1, so a 5 comes back as 1.
        CheckDlgButton(kTictacSoundBox, m_switches.sound != 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kTictacFlashBox, m_switches.flash != 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kTictacUserInOutBox, m_switches.showUserInOut != 0 ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    void OnOK() override {
        m_switches.sound = IsDlgButtonChecked(kTictacSoundBox) == BST_CHECKED ? 1 : 0;
        m_switches.flash = IsDlgButtonChecked(kTictacFlashBox) == BST_CHECKED ? 1 : 0;
        m_switches.showUserInOut = IsDlgButtonChecked(kTictacUserInOutBox) == BST_CHECKED ? 1 : 0;
        // The base call ends the dialog with IDOK, so the boxes are read before it.
        CDialog::OnOK();
    }

private:
    // A reference, so the switches must outlive the dialog.
    TictacSwitches& m_switches;
};

} // namespace

bool RunTictacSettings(HWND owner, TictacSwitches& switches) {
    // Declared before the dialog that refers to it, and so destroyed after it.
    TictacSwitches chosen = switches;
    CTictacSettings dialog(chosen, owner != nullptr ? CWnd::FromHandle(owner) : nullptr);
    dialog.InitModalIndirect(SettingsTemplate());
    // Cancelling and a dialog that fails to open both end here, with `switches` untouched.
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    switches = chosen;
    return true;
}

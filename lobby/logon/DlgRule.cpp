#include "lobby/logon/DlgRule.h"

#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"

namespace {

// 9-point dialog units, 1.5 pixels each: a 480 x 420 window, the page above the two buttons.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_RULE;
        t.caption = "服务条款";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 320;
        t.cy = 280;
        t.controls = {
            {IDOK, "Button", "同意", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 256, 50, 16},
            {IDCANCEL, "Button", "不同意", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 170, 256, 50, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgRule::CDlgRule(CWnd* parent) : CSkinDialog(IDD_RULE, parent) {
    RegisterTemplate();
}

BOOL CDlgRule::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btAgree.SubclassDlgItem(IDOK, this);
    m_btRefuse.SubclassDlgItem(IDCANCEL, this);
    RECT client{};
    GetClientRect(&client);
    client.bottom -= 40;
    m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, IDC_RULE_WEB);
    // "file://" and the program folder's page, as a Linux path the web engine opens.
    const std::string page = platform::ResolvePath(platform::ProgramFolder() + "\\vorule.htm");
    m_Browser.Navigate(("file://" + platform::Utf8ToGbk(page)).c_str());
    CenterWindow();
    return TRUE;
}

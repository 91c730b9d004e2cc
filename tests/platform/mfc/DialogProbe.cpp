// The program of the dialog test under Xvfb: a real modal dialog with an edit and an OK button.
// It prints where the two are on the screen, and, once the dialog ends, its result and the edit's
// text in UTF-8.

#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/display/Display.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Dialog.h"

#include <cstdio>

namespace {

constexpr UINT kTemplateId = 4101;
constexpr int kName = 100;

void PrintCentre(const char* what, HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    std::printf("%s %ld %ld\n", what, static_cast<long>((rect.left + rect.right) / 2),
                static_cast<long>((rect.top + rect.bottom) / 2));
}

class CProbeDlg : public CDialog {
public:
    CProbeDlg() : CDialog(kTemplateId) {}
    char m_name[64] = "";

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kName, m_name, sizeof m_name); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        PrintCentre("edit", ::GetDlgItem(m_hWnd, kName));
        PrintCentre("ok", ::GetDlgItem(m_hWnd, IDOK));
        std::fflush(stdout);
        return TRUE;
    }
};

} // namespace

int main() {
    platform::display::InstallPresenter();
    platform::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "输入";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER;
    t.cx = 200;
    t.cy = 80;
    t.controls = {
        {kName, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 180, 14},
        {IDOK, "Button", "确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 75, 50, 50, 16},
    };
    platform::RegisterDialogTemplate(t);
    CProbeDlg dlg;
    const INT_PTR result = dlg.DoModal();
    std::printf("result %d %s\n", static_cast<int>(result), platform::GbkToUtf8(dlg.m_name).c_str());
    std::fflush(stdout);
    platform::display::RemovePresenter();
    return 0;
}

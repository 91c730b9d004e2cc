#pragma once
// The terms of service before registration (dialog 324, "服务条款"): the program folder's
// "vorule.htm" in a web browser control, with "同意" (OK) and "不同意" (cancel). Run modally.

#include "lobby/core/web/WebBrowser2.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

constexpr UINT IDD_RULE = 324;
constexpr UINT IDC_RULE_WEB = 1059;

class CDlgRule : public CSkinDialog {
public:
    explicit CDlgRule(CWnd* parent);

    BOOL OnInitDialog() override;
    CWebBrowser2& GetBrowser() { return m_Browser; }

private:
    CCoolButtonEx m_btAgree;
    CCoolButtonEx m_btRefuse;
    CWebBrowser2 m_Browser;
};

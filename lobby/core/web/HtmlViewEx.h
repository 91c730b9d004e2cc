#pragma once
// The lobby's web view: the framework's web view, with the Enter key reaching the page's forms.

#include "platform/web/HtmlView.h"

class CHtmlViewEx : public CHtmlView {
    DECLARE_DYNCREATE(CHtmlViewEx)

public:
    CHtmlViewEx() = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;
};

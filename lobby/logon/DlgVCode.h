#pragma once
// The entry window of a verification code (dialog 360): the prompt, the code's picture drawn by
// its owner, and the edit for what the picture shows (16 characters at most). Escape does not end
// it; OK does.

#include "platform/skin/SkinDialog.h"

class CVerifyCode;

constexpr UINT IDD_VCODE = 360;
constexpr int IDC_VCODE_PROMPT = 1297;
constexpr int IDC_VCODE_EDIT = 1240;

class CDlgVCode : public CSkinDialog {
public:
    CDlgVCode(CVerifyCode* owner, CWnd* parent);
    ~CDlgVCode() override;

    void SetPrompt(LPCSTR text);
    LPCSTR GetCode() const { return m_szCode; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}

protected:
    void OnPaint() override;
    void OnSetFocus(CWnd* pOldWnd) override;

private:
    CVerifyCode* m_pOwner;
    char m_szCode[17]{};
    char m_szPrompt[64]{};
};

#pragma once
// The security page (dialog 213): a new log-on password (typed twice, after the old one), the face
// and the signature. It hands back whether one of them changed; the opener then queues the
// change-info request. The password edits are masked, and every typed password is wiped as soon as
// it was compared.

#include "lobby/core/widgets/SkinHyperLink.h"
#include "lobby/core/widgets/Temp.h"
#include "lobby/core/wire/SecurityOption.h"
#include "lobby/services/DlgOptionBase.h"
#include "lobby/services/OptionFaceChooser.h"

#include <string>

class CDlgOptionSecurity : public CDlgOptionBase, public ITemp {
public:
    static constexpr UINT kTemplateId = 213;
    enum ControlId {
        kAccount = 1002,
        kChangePassword = 1109,
        kOldPassword = 1106,
        kNewPassword = 1107,
        kConfirmPassword = 1110,
        kSignature = 1127,
        kMoreLink = 1165,
    };

    CDlgOptionSecurity();
    ~CDlgOptionSecurity() override;

    // 0 when nobody is logged on; else the page takes part with a copy of the record.
    int SetSecurityOption(const tagSecurityOption& option);
    // Copies the record back when the page was shown; non-zero when something changed.
    BOOL GetSecurityOption(tagSecurityOption& option) const;

    BOOL SaveOptions(int reason) override;
    std::string GetTitle() const override { return "个人设置"; }
    std::string GetSubTitle() const override { return "个人选项设置"; }
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLinkClick(CSkinHyperLink* link) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    COptionFaceChooser& GetFaceChooser() { return m_FaceChooser; }

private:
    void EnablePasswords(BOOL enable);
    BOOL CheckNewPassword();
    // A password edit's text; the edit is emptied, so it keeps no clear text.
    std::string TakeSecret(int id);

    BOOL m_bChanged = FALSE;
    tagSecurityOption m_Option;
    COptionFaceChooser m_FaceChooser{this};
    CSkinHyperLink m_MoreLink{this};
};

#pragma once
// The skin page (dialog 212): one of the three colour schemes of the lobby. Choosing the default
// or the blue scheme stores its skin folder in [OptionsSkin] SkinPath (it takes effect at the next
// start) and gives the lobby options and the game tree the scheme's colours at once.

#include "lobby/services/DlgOptionBase.h"

#include <string>

class CLobbyOptions;

class CDlgOptionSkin : public CDlgOptionBase {
public:
    static constexpr UINT kTemplateId = 212;
    static constexpr int kScheme = 1118;

    CDlgOptionSkin();

    // The scheme a skin folder path names: 0 for one ending in "Default" (and any unknown one),
    // 1 for "Blue".
    static int SchemeOfSkinPath(const std::string& path);
    // The colours of a scheme, as they go to the lobby options.
    static void ApplySchemeColours(int scheme, CLobbyOptions& options);

    BOOL SaveOptions(int reason) override;
    std::string GetTitle() const override { return "界面设置"; }
    std::string GetSubTitle() const override { return "客户端界面设置"; }
    BOOL OnInitDialog() override;

private:
    char m_szSkins[3][50] = {"Default", "Blue", "Skin"};
};

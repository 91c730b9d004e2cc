#pragma once
// The voice page (dialog 352): how the lobby answers a voice invitation, kept in [OptionsVoip]
// AnswerType of the user options INI: 0 takes any at once, 1 asks first, 2 refuses every one.

#include "lobby/services/DlgOptionBase.h"

#include <string>

class CDlgOptionVoip : public CDlgOptionBase {
public:
    static constexpr UINT kTemplateId = 352;
    enum ControlId { kAnswerAny = 1295, kAnswerAsk = 1296, kAnswerNone = 1216 };
    enum AnswerType { kTakeAny = 0, kAsk = 1, kRefuseAll = 2 };

    CDlgOptionVoip();

    // The stored answer type; a value outside 0 to 2 reads as "ask".
    static int ReadAnswerType();

    BOOL SaveOptions(int reason) override;
    std::string GetTitle() const override { return "语聊设置"; }
    std::string GetSubTitle() const override { return "语音聊天设置"; }
    BOOL OnInitDialog() override;
};

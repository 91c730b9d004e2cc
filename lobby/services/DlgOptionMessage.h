#pragma once
// The message page (dialog 209): which chat and notice messages show, on a copy of the six
// message flags of the room options.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/services/DlgOptionBase.h"

class CDlgOptionMessage : public CDlgOptionBase {
public:
    static constexpr UINT kTemplateId = 209;

    CDlgOptionMessage();

    // Only the six message flags of the record are read and written.
    int SetMessageOption(const tagRoomOptions& options);
    BOOL GetMessageOption(tagRoomOptions& options) const;

    BOOL SaveOptions(int reason) override;
    std::string GetTitle() const override { return "消息设置"; }
    std::string GetSubTitle() const override { return "消息信息设置"; }
    BOOL OnInitDialog() override;

private:
    BOOL m_bFlags[6] = {FALSE, TRUE, TRUE, FALSE, FALSE, TRUE};
};

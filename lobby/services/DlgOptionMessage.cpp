/*
 * Edits six flags of the room options as an array, so that loading, showing, saving and returning
 * them are the same loop. Position i means the same flag in kBoxes, Flags and m_bFlags, and the
 * three must change together. SetMessageOption comes before the window is created, and
 * GetMessageOption after SaveOptions has read the boxes.
 */
#include "lobby/services/DlgOptionMessage.h"

#include "lobby/core/dialogs/DialogDpi.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

// The flags' boxes in the record's order.
constexpr int kBoxes[6] = {1184, 1063, 1068, 1062, 1072, 1027};

// Maps a position to its field: 0 is bShowUserTip with box 1184, 5 is bSaveShortMessage with box
// 1027. The index is not checked and must be 0 to 5.
BOOL* Flags(tagRoomOptions& options, int i) {
    BOOL* const flags[6] = {&options.bShowUserTip,       &options.bLimitMessageSpeed,
                            &options.bHideDetestMessage, &options.bShowUserMessage,
                            &options.bOnlyFriendMessage, &options.bSaveShortMessage};
    return flags[i];
}

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgOptionMessage::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 209;
        t.cy = 172;
        const DWORD check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        // Box 1063 lacks WS_VISIBLE and shares its place with 1068. It still holds its check
        // state, so its flag passes through a save unchanged.
        t.controls = {
            {1184, "Button", "好友进入时以消息框提示", check, 14, 28, 170, 10},
            {1063, "Button", "限制聊天信息显示速度", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 14, 44, 170,
             10},
            {1068, "Button", "屏蔽不受欢迎的人的消息", check, 14, 44, 170, 10},
            {1062, "Button", "显示用户进出信息", check, 14, 60, 170, 10},
            {1072, "Button", "大厅和游戏里只显示朋友的消息", check, 14, 76, 170, 10},
            {1027, "Button", "自动保存私聊消息", check, 14, 92, 170, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgOptionMessage::CDlgOptionMessage() : CDlgOptionBase(kTemplateId) {
    RegisterTemplate();
}

int CDlgOptionMessage::SetMessageOption(const tagRoomOptions& options) {
    // Flags needs a record it may modify, hence the copy of the const argument.
    tagRoomOptions copy = options;
    for (int i = 0; i < 6; ++i) {
        m_bFlags[i] = *Flags(copy, i);
    }
    m_bEnabled = TRUE;
    return 1;
}

// Writes the six flags only, and only if the window was made; the rest of the record keeps its
// values.
BOOL CDlgOptionMessage::GetMessageOption(tagRoomOptions& options) const {
    if (m_bCreated) {
        for (int i = 0; i < 6; ++i) {
            *Flags(options, i) = m_bFlags[i];
        }
    }
    return m_bCreated;
}

BOOL CDlgOptionMessage::OnInitDialog() {
    CDlgOptionBase::OnInitDialog();
    for (int i = 0; i < 6; ++i) {
        SetCheck(kBoxes[i], m_bFlags[i]);
    }
    ScaleChildrenForDpi(this);
    return TRUE;
}

BOOL CDlgOptionMessage::SaveOptions(int) {
    for (int i = 0; i < 6; ++i) {
        m_bFlags[i] = GetCheck(kBoxes[i]);
    }
    return TRUE;
}

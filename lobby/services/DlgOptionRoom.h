#pragma once
// The room page (dialog 210): the mouse actions of the user list and the auto-join button,
// invitations, sitting at once, the magic wand, and the table carry password, on a copy of the
// room part of the room options.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/services/DlgOptionBase.h"

#include <string>

class CDlgOptionRoom : public CDlgOptionBase {
public:
    static constexpr UINT kTemplateId = 210;
    enum ControlId {
        kInviteAny = 1103,
        kInviteFriends = 1102,
        kInviteNone = 1101,
        kSitImmediately = 1152,
        kFriendListTop = 1070,
        kHitAutoJoin = 1116,
        kLeftClickList = 1108,
        kRightClickList = 1115,
        kMagicWand = 1153,
        kCarryPassword = 1029,
        kPassword = 1004,
    };

    CDlgOptionRoom();
    ~CDlgOptionRoom() override;

    // Only the room part of the record is read and written; the password is cut to 15 bytes.
    int SetRoomOption(const tagRoomOptions& options, BOOL carry, LPCSTR password);
    BOOL GetRoomOption(tagRoomOptions& options, BOOL& carry, char (&password)[16]) const;
    // The text of a user-list action code; null for a code without one.
    static LPCSTR ActionText(int code);

    BOOL SaveOptions(int reason) override;
    std::string GetTitle() const override { return "房间设置"; }
    std::string GetSubTitle() const override { return "房间选项设置"; }
    BOOL OnInitDialog() override;

private:
    void FillActions(int id, std::initializer_list<int> codes, int selected);
    int SelectedAction(int id) const;

    BOOL m_bCarry = FALSE;
    std::string m_strPassword; // wiped when the page goes
    tagRoomOptions m_Room;
};

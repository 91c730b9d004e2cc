#pragma once
// What the room's seat logic sees of its room (IRoomSeatHost): a small object the room owns, which
// hands each call to the room's state, link, box and windows.

#include "lobby/room/RoomSeatHost.h"

class CRoomFormView;

class CRoomSeatBridge final : public IRoomSeatHost {
public:
    explicit CRoomSeatBridge(CRoomFormView& room) : m_Room(room) {}

    LONG GetRoomState() override;
    CUserItem* GetOwnUser() override;
    const CMD_GR_RoomInfo& GetRoomInfo() override;
    WORD GetOwnNetDelay() override;
    const tagRuleOptions& GetRuleOptions() override;
    LONG GetGameCount(const CUserItem& user) override;
    int ShowMessage(LPCSTR text, UINT flags) override;
    BOOL SendUserData(BYTE subCmdID, const void* data, WORD size) override;
    void PostTablePassword() override;
    BOOL AskTablePassword(WORD tableID, LPCSTR carried, char (&password)[16]) override;
    BOOL IsRoomValid() override;
    void ShowSeatWaitBox() override;
    void ShowFindTable() override;
    void CloseMirrorWindows() override;
    void TrackMenu(HMENU menu) override;
    void OnUserListAction(CUserItem& user, int action) override;

private:
    CRoomFormView& m_Room;
};

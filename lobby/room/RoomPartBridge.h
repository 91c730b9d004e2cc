#pragma once
// What the room's message parts, its props part, its frame link, its pane, its user commands and
// its tables see of it (IRoomPartHost, IRoomPropsHost, IRoomFrameHost, IRoomPaneHost,
// IRoomUserHost, IRoomTablesHost): a small object the room owns, which hands each call to the
// room's state, box, chat, link, frame, selected user, layout, seat-wait box and partners.

#include "lobby/room/RoomFrameLink.h"
#include "lobby/room/RoomPaneLayout.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/RoomProps.h"
#include "lobby/room/RoomTables.h"
#include "lobby/room/RoomUserCommands.h"

class CRoomFormView;

class CRoomPartBridge final : public IRoomPartHost,
                              public IRoomPropsHost,
                              public IRoomFrameHost,
                              public IRoomPaneHost,
                              public IRoomUserHost,
                              public IRoomTablesHost {
public:
    explicit CRoomPartBridge(CRoomFormView& room) : m_Room(room) {}

    LPCSTR GetRoomName() override;
    DWORD GetGameKind() override;
    LONG GetRoomState() override;
    CUserItem* GetOwnUser() override;
    int ShowRoomMessage(LPCSTR text, UINT flags) override;
    IMessageHandle* GetChatWriter() override;
    IChatView* GetChatView() override;
    BOOL AcceptChatFrom(WORD userIndex) override;
    BOOL SendRoomCommand(BYTE main, BYTE sub, const void* data, WORD size) override;
    int SendFrameCommand(BYTE command, const void* data, int size) override;
    void ShowStripText(LPCSTR text) override;
    void OpenServerPage(LPCSTR url, BYTE action) override;
    void CloseLinkForServer() override;
    void AskToBeClosed() override;
    void CloseThroughOwner() override;
    BOOL InviteUser(CUserItem& user) override;
    CUserItem* GetSelectedUser() override;
    void LayOutRightPane() override;
    void LayOutTables(int cx, int cy) override;
    void LayOutPageTop(int cx) override;
    BOOL IsSeatAllocation() override;
    WORD GetOwnGoldTable() override;
    LONG GetGameCount(const CUserItem& user) override;
    const CMD_GR_RoomInfo& GetRoomInfo() override;
    int TablesTop() override;
    int TableAreaRight(int cx) override;
    void SetPlaceholderRows(WORD rows) override;
    void RemoveListedUser(CUserItem& user) override;
    void OnAllocatedSeat() override;
    void OnAllocatedSeatLeft(CUserItem& own) override;
    void RecordGamePartners() override;
    void OnFrameDialogReply(const BYTE* data, int size) override;
    void OnFrameLobbyCommand(BYTE command, const BYTE* data, int size) override;

private:
    CRoomFormView& m_Room;
};

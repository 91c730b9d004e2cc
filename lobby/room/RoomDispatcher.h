#pragma once
// The dispatcher of a room's link: a command packet goes by its main id to the handler of that
// main, a short packet by its command byte to the older family's. Each handler checks the record's
// length before it reads, applies the record's effect on the user model and hands the decoded record
// to the sink.

#include "platform/base/Types.h"

class CGameUserManage;
class CUserItem;
class IRoomReplySink;

class CRoomDispatcher {
public:
    CRoomDispatcher(IRoomReplySink& sink, CGameUserManage& users) : m_Sink(sink), m_Users(users) {}

    // The command word as the link gives it: main | sub << 8 | flag << 16. FALSE for a record that
    // failed its checks (it had no effect), TRUE otherwise, also for an ignored main or sub.
    BOOL OnSocketRead(DWORD command, const void* data, WORD size);
    // A short packet: the command in the low byte.
    BOOL OnSocketReadShort(DWORD command, const void* data, WORD size);

    BOOL OnLogonMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnConfigMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnUserMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnTableMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnPropMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnFrameMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnSystemMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnUpdateMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnOldUser(const void* data, WORD size);
    BOOL OnOldNotice(const void* data, WORD size);
    BOOL OnOldAdmin(const void* data, WORD size);
    BOOL OnOldNetCheck(const void* data, WORD size);

    // Seat-allocation mode, from GR_SUB_ROOM_MODE: table states are ignored, placeholders read.
    BOOL IsSeatAllocation() const { return m_bSeatAllocation; }

private:
    BOOL OnUserEnter(const void* data, WORD size);
    BOOL OnUserLeave(const void* data, WORD size);
    BOOL OnUserStatus(const void* data, WORD size);
    BOOL OnUserScore(const void* data, WORD size);
    BOOL OnUserValues(BYTE subCmdID, const void* data, WORD size);
    BOOL OnPropAvatar(BYTE subCmdID, const void* data, WORD size);
    CUserItem* OwnUser();

    IRoomReplySink& m_Sink;
    CGameUserManage& m_Users;
    BOOL m_bSeatAllocation = FALSE;
};

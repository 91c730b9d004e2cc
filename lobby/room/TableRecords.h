#pragma once
// The per-table records of main 153 that the table view keeps, one a table at most: message
// boards, blessing tables and match tables. The receipt time is the table view's, in seconds of
// the tick count, written over what the server sent.

#include "platform/base/Types.h"

#pragma pack(push, 1)

constexpr BYTE TABLE_RECORD_ADD = 2;
constexpr BYTE TABLE_RECORD_DELETE = 3;

struct CMD_GR_Msg_Board_Info {
    BYTE cbOperation;
    BYTE cbReserved;
    WORD wTableID;
    BYTE cbContent[105];
    DWORD dwReceiveTime;
};
static_assert(sizeof(CMD_GR_Msg_Board_Info) == 113);

struct CMD_GR_Blessing_Table {
    BYTE cbOperation;
    WORD wTableID;
    BYTE cbReserved[24];
    char szCaption[28];
    DWORD dwReceiveTime;
};
static_assert(sizeof(CMD_GR_Blessing_Table) == 59);

struct CMD_GR_Match_Table {
    BYTE cbOperation;
    WORD wTableID;
    char szCaption[52];
    DWORD dwReceiveTime;
};
static_assert(sizeof(CMD_GR_Match_Table) == 59);

#pragma pack(pop)

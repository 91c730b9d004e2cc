#pragma once
// One row of the recent-partners window.

#include "platform/base/Types.h"

#pragma pack(push, 1)
struct tagRecentGameUser {
    DWORD dwUserID;
    char szName[32];
    char szKindName[16];
    char szRoomName[32];
    char szTime[32]; // "%Y-%m-%d %H:%M:%S"
};
#pragma pack(pop)
static_assert(sizeof(tagRecentGameUser) == 116);

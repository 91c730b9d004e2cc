#pragma once
// The records the coin windows send on a room's link (main 152) and read from its replies: the safe
// box's operation (sub 59) and result (61), its protection state (63), the transfer request (58)
// and result (60). Requests are packed little-endian and zero-filled; replies are read by offset
// from payloads the room has already checked for their least length.

#include "platform/base/Types.h"

#include <string>

#pragma pack(push, 1)
struct tagSafeBoxOperate {
    int nAmount;
    BYTE cbOperation; // 0 deposit, 1 withdraw
    char szAnswer[128];
    char szNote[128];
};
struct tagTransferRequest {
    int nGameID; // 0: the receiver is named only by user name
    char szName[32];
    int nAmount;
    char szNote[128];
};
#pragma pack(pop)
static_assert(sizeof(tagSafeBoxOperate) == 261);
static_assert(sizeof(tagTransferRequest) == 168);

constexpr BYTE kSafeBoxDeposit = 0;
constexpr BYTE kSafeBoxWithdraw = 1;

// What the replies carry; texts end at their zero or the payload's end, at most 256 bytes.
struct tagSafeBoxResult {
    bool bSuccess = false;
    int nCarried = 0;
    int nStored = 0;
    std::string strText;
};
struct tagSafeGuardInfo {
    int nStored = 0;
    std::string strQuestion; // empty: the account has no protection
};
struct tagTransferResult {
    bool bSuccess = false;
    int nCarried = 0;
    std::string strText;
};

tagSafeBoxResult ReadSafeBoxResult(const void* data, WORD size);
tagSafeGuardInfo ReadSafeGuardInfo(const void* data, WORD size);
tagTransferResult ReadTransferResult(const void* data, WORD size);

#pragma once
// The automatic log-on record that a program starting the lobby hands over through a named file
// mapping (the block `tagAutoLogonShare`), kept by the settings object for the log-on window.

#include "platform/base/Types.h"

#pragma pack(push, 1)

struct tagAutoLogonInfo {
    DWORD dwLogonType;     // 1 account name, 2 game ID, 3 the log-on window's third form
    char szIdentifier[32]; // account name, game ID digits or the third form's identifier
    char szSecondText[16]; // the password of the hand-over: never logged, wiped after use
    BYTE cbReserved[36];   // further bytes, kept unchanged
};
static_assert(sizeof(tagAutoLogonInfo) == 88);

struct tagAutoLogonShare {
    WORD wUnused0;
    WORD wRecordSize; // must be 88
    WORD wFormatMark; // must be 100
    WORD wUnused1;
    tagAutoLogonInfo info;
};
static_assert(sizeof(tagAutoLogonShare) == 96);

#pragma pack(pop)

constexpr WORD AUTO_LOGON_RECORD_SIZE = 88;
constexpr WORD AUTO_LOGON_FORMAT_MARK = 100;

#pragma once
// The marked-players records: one entry of the store, which is also the record of
// "UserConnection.REC", and the file's header. Little-endian, texts GBK and zero-terminated inside
// their fields.

#include "platform/base/Types.h"
#include "platform/sys/Time.h"

constexpr BYTE RELATION_NORMAL = 0;
constexpr BYTE RELATION_MARKED = 1;
constexpr BYTE RELATION_DETEST = 2; // unwelcome

#pragma pack(push, 1)
struct tagPlayerInfoStorage {
    DWORD dwUserID;
    BYTE cbRelation;
    char szUserName[32];
    char szNote[260];
    BYTE cbPadding[3];
};
struct tagConnectionFileHead {
    DWORD dwVersion;     // always 1
    DWORD dwFileLength;  // count x 300 + 28
    SYSTEMTIME SaveTime; // local time of the save
    WORD wCount;
    WORD wReserved;
};
#pragma pack(pop)
static_assert(sizeof(tagPlayerInfoStorage) == 300);
static_assert(sizeof(tagConnectionFileHead) == 28);

constexpr DWORD CONNECTION_FILE_VERSION = 1;
// The header's count is 16 bits wide: the store holds no more entries than a file can.
constexpr size_t CONNECTION_MAX_ENTRIES = 65535;

// "标注玩家", "不受欢迎", or "普通关系" for any other value.
LPCSTR RelationText(BYTE relation);
// The relation a list row's text stands for: the inverse of RelationText.
BYTE RelationFromText(LPCSTR text);

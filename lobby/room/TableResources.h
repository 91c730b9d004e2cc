#pragma once
// The program's own pictures of the table view, drawn in code, for a skin that lacks its files:
// the tables of 2 to 6 chairs, the ready mark, the lock and the begin image of playing tables.

#include "platform/base/Types.h"

constexpr UINT IDB_TABLE_6 = 155;
constexpr UINT IDB_TABLE_2 = 156;
constexpr UINT IDB_TABLE_3 = 157;
constexpr UINT IDB_TABLE_4 = 158;
constexpr UINT IDB_TABLE_5 = 159;
constexpr UINT IDB_TABLE_READY = 160;
constexpr UINT IDB_TABLE_LOCK = 244;
constexpr UINT IDB_TABLE_BEGIN = 245;
constexpr UINT IDB_TABLE_PASS = 133; // the banner of the table-password dialog (the lobby's own)
constexpr UINT IDC_TABLE_HAND = 209; // the lobby's pointing hand

// The size of the program's table pictures.
constexpr int TABLE_PICTURE_SIZE = 200;

// Registers the pictures once per process.
void RegisterTableResources();

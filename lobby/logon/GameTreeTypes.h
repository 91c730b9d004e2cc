#pragma once
// The node kinds, image indices and in-memory records of the game tree.

#include "platform/base/Types.h"

constexpr BYTE TREE_NODE_TYPE = 1;
constexpr BYTE TREE_NODE_KIND = 2;
constexpr BYTE TREE_NODE_STATION = 3;
constexpr BYTE TREE_NODE_SERVER = 4;
constexpr BYTE TREE_NODE_INSIDE = 5;
constexpr BYTE TREE_NODE_SUBSTATION = 6;
constexpr BYTE TREE_NODE_WEB = 7;

// Cells of the tree's image list (18 x 18); game pictures are appended behind them.
constexpr int TREE_IMAGE_ROOT = 0;
constexpr int TREE_IMAGE_RECENT = 1;
constexpr int TREE_IMAGE_TYPE = 2; // types 2..5 take their id + 1
constexpr int TREE_IMAGE_OFFLINE = 8;
constexpr int TREE_IMAGE_STATION = 9;
constexpr int TREE_IMAGE_NOT_INSTALLED = 10;
constexpr int TREE_IMAGE_NO_PICTURE = 11;
constexpr int TREE_IMAGE_SERVER_EX = 12;
constexpr int TREE_IMAGE_SERVER = 13;
constexpr int TREE_IMAGE_ROOM_OPEN = 14;
constexpr int TREE_IMAGE_ROOM_CLOSED = 15;
constexpr int TREE_IMAGE_SUBSTATION = 16;
constexpr int TREE_IMAGE_COPY_FREE = 17;
constexpr int TREE_IMAGE_FULL = 18;
constexpr int TREE_IMAGE_WEB = 21;
constexpr int TREE_IMAGE_HOT = 22;
constexpr int TREE_IMAGE_CELLS = 23;

// Open modes of the built-in entries: a page in the lobby web page, a program of the program folder.
constexpr BYTE INSIDE_OPEN_PAGE = 1;
constexpr BYTE INSIDE_OPEN_PROGRAM = 2;

// Entry types of the built-in entries.
constexpr BYTE INSIDE_TYPE_WEB = 1;
constexpr BYTE INSIDE_TYPE_PROGRAM = 2;
constexpr BYTE INSIDE_TYPE_RECENT = 4;
constexpr BYTE INSIDE_TYPE_OFFLINE = 6;

struct tagInsideItem {
    BYTE cbOpenMode;
    BYTE cbEntryType;
    char szName[32];
    char szText[260]; // an address, or a command line relative to the program folder
    int bOpenFull;
};

class CTreeServer;

// A favourite or recent server.
struct tagCollectionInfo {
    WORD wPort;
    DWORD dwAddress;
    CTreeServer* pServer;
};

// A favourite or recent server of an earlier run, waiting for the game list to bring it.
struct tagWaitID {
    WORD wPort;
    DWORD dwAddress;
};

constexpr int MAX_FAVORITE = 7;
constexpr int MAX_RECENT = 3;
constexpr int MAX_NO_FAST_ENTER = 5;

inline constexpr char TREE_PLACEHOLDER_TEXT[] = "正在获取房间信息...";

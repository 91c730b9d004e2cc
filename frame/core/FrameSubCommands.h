#pragma once
// The frame's own sub-commands inside game data: 129 to 160 arrive from the game server through
// the room, 193 to 205 are sent by the frame. Subs below 128 are the game module's.

#include "platform/base/Types.h"

constexpr int FRAME_SUB_FIRST = 128;

constexpr BYTE FRAME_SUB_GAME_SCENE = 129;
constexpr BYTE FRAME_SUB_GAME_SCENE_ALT = 130;
constexpr BYTE FRAME_SUB_GAME_START = 131;
constexpr BYTE FRAME_SUB_GAME_END = 135;
constexpr BYTE FRAME_SUB_GAME_END_TEXT = 136;
constexpr BYTE FRAME_SUB_SET_MASTER_CHAIR = 142;
constexpr BYTE FRAME_SUB_ERROR_TEXT = 143;
constexpr BYTE FRAME_SUB_UPDATE_CLIENT = 144;
constexpr BYTE FRAME_SUB_CLIENT_TOO_OLD = 145;
constexpr BYTE FRAME_SUB_GAME_EXTRA = 146;
constexpr BYTE FRAME_SUB_CHAIR_READY = 147;
constexpr BYTE FRAME_SUB_SYSTEM_TEXT = 149;
constexpr BYTE FRAME_SUB_SET_LOOKON_ALLOWED = 150;
constexpr BYTE FRAME_SUB_DOWNLOAD_FILE = 151;
constexpr BYTE FRAME_SUB_KICKED_BY_HOST = 152;
constexpr BYTE FRAME_SUB_SET_VALUE = 153;
constexpr BYTE FRAME_SUB_LEVEL_TABLE = 154;
constexpr BYTE FRAME_SUB_FLOAT_MESSAGE = 155;
constexpr BYTE FRAME_SUB_GAME_EVENT2 = 156;
constexpr BYTE FRAME_SUB_GAME_EVENT1 = 157;
constexpr BYTE FRAME_SUB_GAME_EVENT3 = 158;
constexpr BYTE FRAME_SUB_START_ALLOWED = 159;
constexpr BYTE FRAME_SUB_LINK_MENU = 160;

constexpr BYTE FRAME_SUB_SCENE_ACK = 193;
constexpr BYTE FRAME_SUB_LOOKON_PERMISSION = 194;
constexpr BYTE FRAME_SUB_CLIENT_INFO = 196;
constexpr BYTE FRAME_SUB_DISMISS_LOOKERS = 197;
constexpr BYTE FRAME_SUB_READY_STARTED = 199;
constexpr BYTE FRAME_SUB_FRAME_VERSION = 201;
constexpr BYTE FRAME_SUB_TABLE_REQUEST = 203;
constexpr BYTE FRAME_SUB_HOST_PROPOSAL = 204;
constexpr BYTE FRAME_SUB_HOST_CANCEL = 205;

// The longest text of a sub-command the frame shows.
constexpr int FRAME_SUB_TEXT_LIMIT = 1023;

#pragma pack(push, 1)
// A menu of links the server offers: a message box whose buttons open pages.
struct tagLinkMenuItem {
    char szCaption[16];
    char szUrl[64];
};
struct tagLinkMenu {
    char szTitle[32];
    char szText[144];
    BYTE cbDefaultItem;
    BYTE cbItemCount;
    tagLinkMenuItem Items[10];
};
static_assert(sizeof(tagLinkMenu) == 978);
#pragma pack(pop)

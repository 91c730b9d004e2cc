#pragma once
// The commands between a room and its game frame over the scrambled channel, one list for both
// programs. Each direction has its own numbers; a few numbers mean one thing to the frame and
// another to the room. A payload carries at most 4093 bytes (the key word goes in front).

#include "platform/base/Types.h"

// The layouts both ends keep to:
// - IPC_CMD_SELF_INFO: 34 bytes, the own index and a 32-byte name.
// - IPC_CMD_USER_INFO: the user's gender at 216 as the room holds it (1 male, 2 female, 0 unset).
// - IPC_CMD_USER_SCORE: 22 bytes, the index and 20 score bytes, also when the room relays an
//   older score record (it puts the index in front).
// - IPC_CMD_PROP_LIST: entries of 10 bytes (the room widens a list of 6-byte entries).
// - IPC_CMD_PROP_AVATAR / _ANIMATION: 72 bytes, the two indexes, the prop and 64 bytes the frame
//   hands to the props client unread.
// - IPC_CMD_MSG_BOARD: 113 bytes, passed whole; the time at 109 is aged by the room.
// - Game data {chair; sub-command; data}: sub-commands from 128 up are the frame's own, the rest
//   its game module's; the room never looks into game data.

// From the room to the frame.
constexpr BYTE IPC_CMD_SELF_INFO = 1;
constexpr BYTE IPC_CMD_USER_STATE = 2;
constexpr BYTE IPC_CMD_USER_LEFT = 3;
constexpr BYTE IPC_CMD_USER_OFFLINE = 4;
constexpr BYTE IPC_CMD_USER_BACK = 5;
constexpr BYTE IPC_CMD_USER_READY = 6;
constexpr BYTE IPC_CMD_GAME_START = 7;
constexpr BYTE IPC_CMD_USER_SIT = 8;
constexpr BYTE IPC_CMD_OLD_USER12 = 9;
constexpr BYTE IPC_CMD_USER_SCORE = 10;
constexpr BYTE IPC_CMD_TABLE_MSG8 = 13;
constexpr BYTE IPC_CMD_TABLE_CHAT = 15;
constexpr BYTE IPC_CMD_GAME_DATA = 17;
constexpr BYTE IPC_CMD_USER_GAME_DATA = 20;
constexpr BYTE IPC_CMD_ACTIVATE = 22;
constexpr BYTE IPC_CMD_LOBBY_HIDDEN = 23;
constexpr BYTE IPC_CMD_LOBBY_SHOWN = 25;
constexpr BYTE IPC_CMD_ROOM_NOTICE = 27;
constexpr BYTE IPC_CMD_ROOM_NOTICE2 = 28;
constexpr BYTE IPC_CMD_CHAT_TEXT = 29;
constexpr BYTE IPC_CMD_USER_LIST_END = 30;
constexpr BYTE IPC_CMD_ROOM_RULE = 32;
constexpr BYTE IPC_CMD_NET_CHECK_RESULT = 34;
constexpr BYTE IPC_CMD_SEAT_REFUSED = 36;
constexpr BYTE IPC_CMD_SYSTEM_TEXT = 39;
constexpr BYTE IPC_CMD_USER_INFO = 41;
constexpr BYTE IPC_CMD_CHANNEL_DATA = 71;
constexpr BYTE IPC_CMD_SCORE_COLUMNS = 77;
constexpr BYTE IPC_CMD_USER_SCORE_DATA = 78;
constexpr BYTE IPC_CMD_LOBBY_VERSION = 80;
constexpr BYTE IPC_CMD_MSG81 = 81;
constexpr BYTE IPC_CMD_PROP_AVATAR = 83;
constexpr BYTE IPC_CMD_PROP_ANIMATION = 85;
constexpr BYTE IPC_CMD_SERVER_DIALOG = 87;
constexpr BYTE IPC_CMD_PROP_LIST2 = 90;
constexpr BYTE IPC_CMD_CLOSE_WITH_TEXT = 92;
constexpr BYTE IPC_CMD_AUTO_SEAT_MODE = 93;
constexpr BYTE IPC_CMD_PROP_INFO_BOX = 95;
constexpr BYTE IPC_CMD_PROP_INFO_BOX2 = 97;
constexpr BYTE IPC_CMD_PROP_SERVICE = 99;
constexpr BYTE IPC_CMD_USER_FACE = 101;
constexpr BYTE IPC_CMD_PROP_LIST = 110;
constexpr BYTE IPC_CMD_MSG_BOARD = 121;

// Both ways: the frame's keep-alive and the room's echo of it.
constexpr BYTE IPC_CMD_KEEP_ALIVE = 100;

// From the frame to the room. Commands 12, 14, 24, 26, 31, 37 to 39, 44 and 60 may also come from a
// game module through the frame's general send operation.
constexpr BYTE IPC_CMD_READY = 11;
constexpr BYTE IPC_CMD_SEND_USER6 = 12;
constexpr BYTE IPC_CMD_SEND_MSG8 = 14;
constexpr BYTE IPC_CMD_SEND_TABLE_CHAT = 16;
constexpr BYTE IPC_CMD_SEND_GAME_DATA = 18;
constexpr BYTE IPC_CMD_GAME_DATA_TO_USERS = 19;
constexpr BYTE IPC_CMD_SHOW_LOBBY = 21;
constexpr BYTE IPC_CMD_BOSS_KEY = 24;
constexpr BYTE IPC_CMD_SEND_MSG16 = 26;
constexpr BYTE IPC_CMD_SEND_MSG20 = 31;
constexpr BYTE IPC_CMD_NET_CHECK = 33;
constexpr BYTE IPC_CMD_KICK_USER = 35;
constexpr BYTE IPC_CMD_SEND_USER20 = 37;
constexpr BYTE IPC_CMD_SEND_MSG23 = 38;
constexpr BYTE IPC_CMD_SEND_USER21 = 39;
constexpr BYTE IPC_CMD_SEND_MSG27 = 44;
constexpr BYTE IPC_CMD_FILE_TRANSFER = 60;
constexpr BYTE IPC_CMD_SEND_CHANNEL_DATA = 70;
constexpr BYTE IPC_CMD_FRAME_VERSION = 72;
constexpr BYTE IPC_CMD_SET_RELATION = 73;
constexpr BYTE IPC_CMD_CALL_ADMIN = 74;
constexpr BYTE IPC_CMD_OPEN_FORUM = 76;
constexpr BYTE IPC_CMD_FLOAT_MESSAGE = 79;
constexpr BYTE IPC_CMD_PROP_USE = 84;
constexpr BYTE IPC_CMD_FRAME_ENTER = 86;
constexpr BYTE IPC_CMD_DIALOG_REPLY = 88;
constexpr BYTE IPC_CMD_DIALOG_ACTION = 89;
constexpr BYTE IPC_CMD_SHOW_USER_INFO = 94;
constexpr BYTE IPC_CMD_PROP_BUY_FOR = 95;
constexpr BYTE IPC_CMD_PROP_BUY = 96;
constexpr BYTE IPC_CMD_PROP_GIVE = 97;
constexpr BYTE IPC_CMD_ADD_FRIEND = 98;
constexpr BYTE IPC_CMD_ROOM_READY = 111;
constexpr BYTE IPC_CMD_PROP_SEND = 112;
constexpr BYTE IPC_CMD_LEAVE_MESSAGE = 120;
constexpr BYTE IPC_CMD_FIND_SEAT = 123;

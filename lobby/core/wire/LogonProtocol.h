#pragma once
// Command numbers of the log-on server protocol. Mains 200, 201 and 202 are shared with the
// game-room servers, which send and receive them with the same records.

#include "platform/base/Types.h"

// The lobby's link to a log-on server goes to this TCP port.
constexpr WORD LS_LOGON_PORT = 8000;

constexpr BYTE LS_MAIN_LOGON = 100;
constexpr BYTE LS_MAIN_SERVER_LIST = 101;
constexpr BYTE LS_MAIN_USER_INFO = 102;
constexpr BYTE LS_MAIN_SYSTEM = 200;
constexpr BYTE LS_MAIN_UPDATE = 201;
constexpr BYTE LS_MAIN_REPORT = 202;

// Main 100, client to server.
constexpr BYTE LS_SUB_LOGON_ACCOUNT = 2;
constexpr BYTE LS_SUB_LOGON_GAMEID = 3;
constexpr BYTE LS_SUB_LOGON_QUISP = 4;
constexpr BYTE LS_SUB_LOGON_WEB = 5;
constexpr BYTE LS_SUB_LOGON_CMDLINE = 7;
constexpr BYTE LS_SUB_LOGON_MOBILE = 10;
constexpr BYTE LS_SUB_LOGON_MOBILE_WEB = 11;
constexpr BYTE LS_SUB_LOGON_MOBILE_WEB2 = 12;
constexpr BYTE LS_SUB_LOGON_OPEN = 13;
constexpr BYTE LS_SUB_GET_TOKEN = 53;
constexpr BYTE LS_SUB_PSWCARD_ANSWER = 58;
constexpr BYTE LS_SUB_EDITION_REPORT = 62;
constexpr BYTE LS_SUB_GET_TOKEN_QUISP = 64;
// Main 100, server to client.
constexpr BYTE LS_SUB_LOGON_SUCCESS = 50;
constexpr BYTE LS_SUB_LOGON_SUCCESS_KEY = 51;
constexpr BYTE LS_SUB_TOKEN = 54;
constexpr BYTE LS_SUB_LOGON_SUCCESS_QUISP = 55;
constexpr BYTE LS_SUB_PSWCARD = 57;
constexpr BYTE LS_SUB_TOKEN_QUISP = 65;
constexpr BYTE LS_SUB_REG_TEXT = 66;
constexpr BYTE LS_SUB_USER_EXTRA = 67;

// Main 101, client to server.
constexpr BYTE LS_SUB_GET_SERVER = 9;
constexpr BYTE LS_SUB_GET_ONLINE = 52;
constexpr BYTE LS_SUB_EXPANDED_KINDS = 53;
constexpr BYTE LS_SUB_GET_SUBSTATION_SERVER = 54;
constexpr BYTE LS_SUB_GET_SUBSTATION_ONLINE = 55;
// Main 101, server to client: the game list.
constexpr BYTE LS_SUB_LIST_TYPE = 1;
constexpr BYTE LS_SUB_LIST_KIND = 2;
constexpr BYTE LS_SUB_LIST_STATION = 3;
constexpr BYTE LS_SUB_LIST_SERVER = 4;
constexpr BYTE LS_SUB_LIST_SERVER_EX = 5;
constexpr BYTE LS_SUB_LIST_KIND_ONLINE = 7;
constexpr BYTE LS_SUB_LIST_SERVER_ONLINE = 8;
constexpr BYTE LS_SUB_LIST_FLAGS = 9;
constexpr BYTE LS_SUB_LIST_SUBSTATION_SERVER = 10;
constexpr BYTE LS_SUB_LIST_SUBSTATION_ONLINE = 11;
constexpr BYTE LS_SUB_LIST_WEB = 12;
constexpr BYTE LS_SUB_LIST_STATION_ONLINE = 13;
constexpr BYTE LS_SUB_LIST_TYPE_EX = 23;
constexpr BYTE LS_SUB_LIST_SUBSTATION = 24;
constexpr BYTE LS_SUB_LIST_KIND_HALL = 56;
constexpr BYTE LS_SUB_LIST_KIND_QUIET = 57;
constexpr BYTE LS_SUB_LIST_KIND_PROGRAM = 58;

// Main 102.
constexpr BYTE LS_SUB_LINK_INFO = 1;
constexpr BYTE LS_SUB_INFO_CHANGED = 2;
constexpr BYTE LS_SUB_USER_VALUE = 3;
constexpr BYTE LS_SUB_CHANGE_INFO = 50;
constexpr BYTE LS_SUB_EXIT_AD = 51;

// Main 200.
constexpr BYTE LS_SUB_SYS_MESSAGE = 1;
constexpr BYTE LS_SUB_SYS_ACTION_BOX = 2;
constexpr BYTE LS_SUB_SYS_TIMED_MESSAGE = 3;
constexpr BYTE LS_SUB_SYS_WEB = 4;
constexpr BYTE LS_SUB_SYS_DIALOG = 5;
constexpr BYTE LS_SUB_ROOM_MSGBOX_EX = 6;
constexpr BYTE LS_SUB_SYS_QUESTION = 11;
constexpr BYTE LS_SUB_SYS_ANSWER = 12;
constexpr BYTE LS_SUB_MSGBOX = 13;
constexpr BYTE LS_SUB_MSGBOX_ANSWER = 14;
constexpr BYTE LS_SUB_MSGBOX_EX = 15;

// Main 201 and 202.
constexpr BYTE LS_SUB_UPDATE_NOTICE = 1;
constexpr BYTE LS_SUB_REPORT_MODULE = 2;

// Flags of a system message.
constexpr BYTE LS_MSG_FLAG_NOTICE = 1;
constexpr BYTE LS_MSG_FLAG_BOX = 2;
constexpr BYTE LS_MSG_FLAG_CHAT = 4;

// Actions of an action-box entry.
constexpr BYTE LS_ACTION_PLACE_WEB = 1;
constexpr BYTE LS_ACTION_SHELL = 2;

// Modes of a page the server asks to open.
constexpr BYTE LS_WEB_MODE_PLACE = 1;
constexpr BYTE LS_WEB_MODE_BROWSER = 2;
constexpr BYTE LS_WEB_MODE_POPUP = 3;

// Limits of the variable records.
constexpr int LS_SYS_TEXT_MAX = 1024;
constexpr int LS_EXPANDED_KINDS_MAX = 50;
constexpr int LS_MSGBOX_BUTTONS_MAX = 10;

/*
 * Names the numbers by which room messages are told apart, along with the status values and
 * markers used in them. A command packet is identified by its main and sub together, a message of
 * the older family by its command and, for some commands, a type. The same small number recurs
 * under different mains and commands, so a sub or type is compared only after the level above it
 * is known.
 */
#pragma once
// Command numbers of the game-room protocol: the command packets of mains 150 to 155 (mains 200,
// 201 and 202 are the log-on server's, lobby/core/wire/LogonProtocol.h) and the older family of short
// packets with their types.

#include "platform/base/Types.h"

// The six mains lie above 100 on purpose of the wire format: a short packet's command stays below
// 100, so a main down there could be taken for one.
constexpr BYTE GR_MAIN_LOGON = 150;
constexpr BYTE GR_MAIN_CONFIG = 151;
constexpr BYTE GR_MAIN_USER = 152;
constexpr BYTE GR_MAIN_TABLE = 153;
constexpr BYTE GR_MAIN_PROP = 154;
constexpr BYTE GR_MAIN_FRAME = 155;

// Main 150.
constexpr BYTE GR_SUB_LOGON_ACCOUNT = 2;
constexpr BYTE GR_SUB_LOGON_TOKEN = 3;
constexpr BYTE GR_SUB_LOGON_EXTRA = 4;
constexpr BYTE GR_SUB_LOGON_SUCCESS = 50;
constexpr BYTE GR_SUB_LOGON_FINISH = 51;

// Main 151.
constexpr BYTE GR_SUB_ROOM_INFO = 1;
constexpr BYTE GR_SUB_SCORE_COLUMNS = 2;
constexpr BYTE GR_SUB_LIST_COLUMNS = 3;
constexpr BYTE GR_SUB_COLUMN_CAPTIONS = 5;
constexpr BYTE GR_SUB_ROOM_MODE = 6;
constexpr BYTE GR_SUB_BANK_FLAG = 7;
constexpr BYTE GR_SUB_SEAT_BY_SERVER = 8;
constexpr BYTE GR_SUB_PASSWORD_MODE = 9;
constexpr BYTE GR_SUB_SEAT_FILTER = 50;

// Main 152, server to room.
constexpr BYTE GR_SUB_USER_ENTER = 1;
constexpr BYTE GR_SUB_USER_LEAVE = 2;
constexpr BYTE GR_SUB_USER_STATUS = 3;
constexpr BYTE GR_SUB_USER_SCORE = 4;
constexpr BYTE GR_SUB_INVITE = 20;
constexpr BYTE GR_SUB_FIND_USER_RESULT = 56;
// Both directions of main 152 draw on one run of numbers without overlap: a transfer goes out as
// 58 and its result comes in as 60. A new sub has to be free in both lists.
constexpr BYTE GR_SUB_TRANSFER_RESULT = 60;
constexpr BYTE GR_SUB_SAFEBOX_RESULT = 61;
constexpr BYTE GR_SUB_SAFEBOX_GUARD = 63;
constexpr BYTE GR_SUB_BANK_BALANCE = 65;
constexpr BYTE GR_SUB_SEAT_PROPOSAL = 67;
// The five call messages, 69 to 73, have their records in lobby/core/wire/VoipRecords.h.
constexpr BYTE GR_SUB_VOIP_INVITE = 69;
constexpr BYTE GR_SUB_VOIP_CANCEL = 70;
constexpr BYTE GR_SUB_VOIP_ANSWER = 71;
constexpr BYTE GR_SUB_VOIP_READY = 72;
constexpr BYTE GR_SUB_VOIP_HANGUP = 73;
constexpr BYTE GR_SUB_USER_MEMBER = 75;
constexpr BYTE GR_SUB_USER_FACE = 76;
// The reply is the next number up, 78; the second kind of code follows the same pattern with 97
// and 98.
constexpr BYTE GR_SUB_VERIFY_CODE = 77;
constexpr BYTE GR_SUB_USER_WEALTH = 80;
constexpr BYTE GR_SUB_MAIL_NOTICE = 82;
constexpr BYTE GR_SUB_MAIL_ITEM = 84;
constexpr BYTE GR_SUB_MAIL_RESULT = 88;
constexpr BYTE GR_SUB_USER_EXTRA1 = 90;
constexpr BYTE GR_SUB_USER_EXTRA2 = 91;
constexpr BYTE GR_SUB_MISSION_TIP = 92;
constexpr BYTE GR_SUB_VERIFY_CODE2 = 97;
constexpr BYTE GR_SUB_USER_EXTRA3 = 103;
// Main 152, room to server.
constexpr BYTE GR_SUB_FIND_USER = 22;
// The older family also takes part in seating: GR_OLD_USER has types for the result of sitting
// down (2) and of looking on (8).
constexpr BYTE GR_SUB_SIT_DOWN = 50;
constexpr BYTE GR_SUB_LOOK_ON = 51;
constexpr BYTE GR_SUB_STAND_UP = 52;
constexpr BYTE GR_SUB_INVITE_USER = 53;
constexpr BYTE GR_SUB_TRANSFER = 58;
constexpr BYTE GR_SUB_SAFEBOX_OPERATE = 59;
constexpr BYTE GR_SUB_SAFEBOX_GUARD_QUERY = 62;
constexpr BYTE GR_SUB_BANK_QUERY = 64;
constexpr BYTE GR_SUB_SEAT_REQUEST = 66;
constexpr BYTE GR_SUB_SEAT_FOR_USER = 68;
constexpr BYTE GR_SUB_FIND_USER_EX = 74;
constexpr BYTE GR_SUB_VERIFY_CODE_REPLY = 78;
constexpr BYTE GR_SUB_MAIL_SEND = 81;
constexpr BYTE GR_SUB_MAIL_FETCH = 83;
constexpr BYTE GR_SUB_MAIL_READ = 85;
constexpr BYTE GR_SUB_MAIL_TAKE_ATTACHMENT = 86;
constexpr BYTE GR_SUB_MAIL_DELETE = 87;
constexpr BYTE GR_SUB_MSG_BOARD_POST = 93;
constexpr BYTE GR_SUB_VERIFY_CODE2_REPLY = 98;
constexpr BYTE GR_SUB_MISSION_REFRESH = 101;

// Main 153.
constexpr BYTE GR_SUB_TABLE_STATUS = 1;
constexpr BYTE GR_SUB_MOBILE_MESSAGE = 2;
constexpr BYTE GR_SUB_PLACEHOLDER_USERS = 3;
constexpr BYTE GR_SUB_GOLD_TABLE = 4;
constexpr BYTE GR_SUB_MSG_BOARD = 5;
constexpr BYTE GR_SUB_BLESSING_TABLE = 6;
constexpr BYTE GR_SUB_MATCH_TABLE = 7;

// Bits of a table's status byte.
constexpr BYTE GR_TABLE_LOCKED = 0x01;
// The bits combine, so a table that is locked and playing has 0x03; test with & and not with ==.
constexpr BYTE GR_TABLE_PLAYING = 0x02;

// Main 154, server to room.
constexpr BYTE GR_SUB_PROP_EFFECT = 20;
// In main 154 the server's subs run from 20 to 28 and the room's from 1 to 11, so a number also
// shows its direction. The reply to this check is 3, in the room's range.
constexpr BYTE GR_SUB_PROP_CHECK = 21;
constexpr BYTE GR_SUB_PROP_LIST = 22;
constexpr BYTE GR_SUB_PROP_LEVEL = 23;
constexpr BYTE GR_SUB_PROP_AVATAR = 24;
constexpr BYTE GR_SUB_PROP_ANIMATION = 25;
constexpr BYTE GR_SUB_PROP_QUESTION = 26;
constexpr BYTE GR_SUB_PROP_SERVICE = 27;
constexpr BYTE GR_SUB_PROP_LIST_EX = 28;
// Main 154, room to server.
constexpr BYTE GR_SUB_PROP_USE = 1;
constexpr BYTE GR_SUB_PROP_CHECK_REPLY = 3;
constexpr BYTE GR_SUB_PROP_USE_IN_GAME = 4;
constexpr BYTE GR_SUB_PROP_GIVE = 7;
constexpr BYTE GR_SUB_PROP_BUY = 8;
constexpr BYTE GR_SUB_PROP_URL = 10;
constexpr BYTE GR_SUB_PROP_BUY_FOR = 11;

// Main 155.
constexpr BYTE GR_SUB_FRAME_ENTER = 1;
constexpr BYTE GR_SUB_FRAME_DIALOG = 2;
constexpr BYTE GR_SUB_FRAME_DIALOG_REPLY = 3;
constexpr BYTE GR_SUB_FRAME_CLOSE_TEXT = 4;

// The older family: short packets.
constexpr BYTE GR_OLD_GAME_DATA = 3;
// The types listed further down count only within their command: 2 is a sit result under
// GR_OLD_USER, a ping under GR_OLD_NET_CHECK and an answer under GR_OLD_ECHO26.
constexpr BYTE GR_OLD_USER = 4;
constexpr BYTE GR_OLD_ROOM_CHAT = 6;
constexpr BYTE GR_OLD_TABLE_CHAT = 7;
constexpr BYTE GR_OLD_MSG8 = 8;
constexpr BYTE GR_OLD_MSG16 = 16;
constexpr BYTE GR_OLD_GAME_DATA_TO_USERS = 17;
constexpr BYTE GR_OLD_NOTICE = 18;
constexpr BYTE GR_OLD_MSG20 = 20;
constexpr BYTE GR_OLD_ADMIN = 21;
constexpr BYTE GR_OLD_NET_CHECK = 22;
constexpr BYTE GR_OLD_MSG23 = 23;
constexpr BYTE GR_OLD_ECHO26 = 26;
constexpr BYTE GR_OLD_MSG27 = 27;
constexpr BYTE GR_OLD_FILE_TRANSFER = 29;
constexpr BYTE GR_OLD_CHAT_CHANNEL = 30;
// The highest of the ordinary short commands, well below the limit of 100.
constexpr BYTE GR_OLD_FRAME_CHANNEL = 31;
// Sent by the frame as a short packet of command 129. A short packet's command stays below 100 on
// the wire, so the servers read these bytes as command packet main 129 (RoomCodec.h).
constexpr BYTE GR_OLD_FRAME_VERSION = 129;

// Types of GR_OLD_USER.
constexpr BYTE GR_OLD_USER_SIT_RESULT = 2;
constexpr BYTE GR_OLD_USER_STAND_UP = 3;
constexpr BYTE GR_OLD_USER_READY = 4;
constexpr BYTE GR_OLD_USER_TYPE6 = 6;
constexpr BYTE GR_OLD_USER_LOOKON_RESULT = 8;
constexpr BYTE GR_OLD_USER_TYPE12 = 12;
constexpr BYTE GR_OLD_USER_SCORE = 15;
constexpr BYTE GR_OLD_USER_KICK = 18;
constexpr BYTE GR_OLD_USER_KICKED = 19;
constexpr BYTE GR_OLD_USER_TYPE20 = 20;
constexpr BYTE GR_OLD_USER_TYPE21 = 21;

// Types of GR_OLD_NOTICE.
constexpr BYTE GR_NOTICE_ROOM = 1;
constexpr BYTE GR_NOTICE_SECOND = 2;
constexpr BYTE GR_NOTICE_CHAT = 3;
constexpr BYTE GR_NOTICE_WEB = 4;

// Types of GR_OLD_ADMIN.
constexpr BYTE GR_ADMIN_CHECK_RESULT = 2;
constexpr BYTE GR_ADMIN_DISMISS_GOLD_TABLE = 3;
constexpr BYTE GR_ADMIN_BROADCAST9 = 9;
constexpr BYTE GR_ADMIN_SYSTEM_TEXT = 10;
// Listed before 12, out of numeric order, so go by the values when looking for a free number.
constexpr BYTE GR_ADMIN_BROADCAST13 = 13;
constexpr BYTE GR_ADMIN_RIGHTS = 12;
constexpr BYTE GR_ADMIN_USER_TEXT = 20;

// Types of GR_OLD_NET_CHECK.
constexpr BYTE GR_NET_CHECK_USER = 1;
// Ping 2 pairs with pong 3, and probe 5 with its echo 6.
constexpr BYTE GR_NET_PING = 2;
constexpr BYTE GR_NET_PONG = 3;
constexpr BYTE GR_NET_RESULT = 4;
constexpr BYTE GR_NET_PROBE = 5;
constexpr BYTE GR_NET_PROBE_ECHO = 6;

// Types of GR_OLD_ECHO26.
constexpr BYTE GR_ECHO_ASK = 1;
constexpr BYTE GR_ECHO_ANSWER = 2;

// User statuses.
constexpr BYTE US_NULL = 0;
constexpr BYTE US_FREE = 1;
// No status has the value 2, so a table indexed by status needs eight entries, 0 to 7, with one
// unused.
constexpr BYTE US_SIT = 3;
constexpr BYTE US_READY = 4;
constexpr BYTE US_PLAYING = 5;
constexpr BYTE US_OFFLINE = 6;
constexpr BYTE US_LOOKON = 7;

// Zero is not the marker, so table 0 remains usable and a variable set to zero does not mean "no
// table".
constexpr WORD INVALID_TABLE = 0xFFFF;
// A chair is a single byte, so it has its own marker: a BYTE can never equal 0xFFFF, and comparing
// a chair with INVALID_TABLE would not match.
constexpr BYTE INVALID_CHAIR = 255;
// The same value and type as INVALID_TABLE, so the compiler cannot tell when the two are mixed up.
constexpr WORD INVALID_USER_INDEX = 0xFFFF;

// Rights from which a user is staff.
constexpr DWORD UR_STAFF = 512;

// The version word of the log-on records.
constexpr WORD GR_LOGON_VERSION = 14;

#pragma once
// The payloads of the room's channel commands to its frame, and the rewrites of the frame's
// commands for the server: the frame names users by their 16-bit user index, the server by their
// 32-bit user key. Every encoder builds the whole record; every rewrite checks its counts first.

#include "lobby/core/channel/FrameUserRecords.h"
#include "lobby/room/RoomCodec.h"
#include "platform/base/Types.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CUserItem;

// The first command after the hand-shake: {1, 2012, 2}.
constexpr int FRAME_LOBBY_VERSION[3] = {1, 2012, 2};
constexpr int FRAME_SELF_INFO_SIZE = 34;
constexpr int FRAME_MSG_BOARD_SIZE = frame_msg_board::kSize;
// Where the board record keeps the seconds it still stands, which the room ages before it passes it
// on: the field the frame counts down from.
constexpr int FRAME_MSG_BOARD_TIME_AT = frame_msg_board::kSecondsLeftAt;
constexpr int FRAME_PROP_ENTRY_SIZE = 10;

class CFrameCommands {
public:
    // A user's key by his user index; nothing for an index the room does not hold.
    using KeyOf = std::function<std::optional<DWORD>(WORD userIndex)>;

    static std::array<BYTE, 12> EncodeLobbyVersion();
    // The own index and name (cut to 31 bytes at a whole character, zero-filled).
    static std::array<BYTE, FRAME_SELF_INFO_SIZE> EncodeSelfInfo(WORD userIndex, LPCSTR name);
    // `watchedName`: for a user who looks on, the name of the user in the chair he watches.
    static tagFrameUserStatus EncodeUserStatus(const CUserItem& user, LPCSTR watchedName);
    // `memberCaption`: the column caption of his member level; `gloryName` from the service
    // options; `listIcon` his icon in the room's user list.
    static tagFrameUserInfo EncodeUserInfo(const CUserItem& user, LPCSTR memberCaption, LPCSTR gloryName,
                                           WORD listIcon);
    // {index; 4 bytes for each score word of the room's score layout}, at most the score buffer.
    static std::vector<BYTE> EncodeUserScoreData(const CUserItem& user, int scoreWords);
    // {index; the score bytes as received}.
    static std::vector<BYTE> EncodeUserScore(const CUserItem& user, const std::vector<BYTE>& score);
    // IPC_CMD_USER_SCORE from GR_OLD_USER type 15: {index; the first 20 score bytes, zero-filled},
    // the 22 bytes the frame takes, so that the frame learns whose score it is.
    static std::array<BYTE, 22> EncodeOldUserScore(WORD userIndex, const void* score, int size);
    static std::array<BYTE, 2> EncodeUserIndex(WORD userIndex);
    // The board record with its time reduced by the seconds since it arrived, never below 0.
    static std::array<BYTE, FRAME_MSG_BOARD_SIZE> EncodeMsgBoard(const BYTE (&board)[FRAME_MSG_BOARD_SIZE],
                                                                 DWORD secondsPassed);

    // The kept prop list in the frame's form, 10-byte entries: a list of 6-byte entries
    // (GR_SUB_PROP_LIST) has each entry widened with four zero bytes, so that the frame's count
    // (length / 10) is the list's count.
    static std::vector<BYTE> EncodePropList(const tagPropList& list);

    // IPC_CMD_GAME_DATA_TO_USERS {WORD c; c indexes; rest} into {WORD c; c keys; rest}. Nothing when
    // the count does not fit the length or an index names nobody of the room (a user who left
    // while the frame was sending): the command is dropped rather than sent with a count that no
    // longer matches the keys.
    static std::optional<std::vector<BYTE>> RewriteUserList(const void* data, int size, const KeyOf& key);
    // IPC_CMD_SEND_MSG23 {index; data} into {key; data}.
    static std::optional<std::vector<BYTE>> RewriteMsg23(const void* data, int size, const KeyOf& key);
};

#pragma once
// The core's handlers of the room's commands about the table's users: their seats and states,
// their records and scores, their chat, and the end of the table's first user list. They keep the
// emotion lines of '/' chat; the table and the game's state are the core's, reached through
// IQuilletUserHost.

#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/base/Types.h"
#include "platform/skin/GetEmotion.h"

#include <optional>
#include <vector>

#include <string>

class CClientUserInfo;
class IQuilletUserHost;

class CQuilletUserCommands {
public:
    explicit CQuilletUserCommands(IQuilletUserHost& host) : m_Host(host) {}
    CQuilletUserCommands(const CQuilletUserCommands&) = delete;
    CQuilletUserCommands& operator=(const CQuilletUserCommands&) = delete;

    // One command from the room; false for a command that is not about users.
    bool OnCommand(BYTE command, const BYTE* data, int length);
    // The panel redraws the chair's user icon, unless the game keeps its own.
    void RefreshPanelUserIcon(int chair);

private:
    void OnUserState(const BYTE* data, int length);
    void TakeUserState(const tagFrameUserStatus& record);
    // A waiting record of this user is dropped: a newer one of his, or his leaving, stands.
    void ForgetWaiting(WORD userIndex);
    void OnUserLeft(const BYTE* data, int length);
    void OnUserAway(const BYTE* data, int length, bool offline);
    void OnUserReady(const BYTE* data, int length);
    void OnUserSit(const BYTE* data, int length);
    void OnUserScore(const BYTE* data, int length);
    void OnTableChat(const BYTE* data, int length);
    // The blue line of a '/' emotion, empty when the text names none.
    std::string EmotionLine(CClientUserInfo& sender, CClientUserInfo* target, const std::string& typed);
    void OnUserListEnd();
    void OnNetCheckResult(const BYTE* data, int length);
    void OnUserInfo(const BYTE* data, int length);
    void OnUserScoreData(const BYTE* data, int length);
    void OnUserFace(const BYTE* data, int length);
    void SetUserScoreBlock(CClientUserInfo& user, const int block[5]);
    void UpdatePanelUser(WORD userIndex);
    // The user's network delay, on his chair's record too.
    void SetUserNetDelay(CClientUserInfo& user, int delay);

    IQuilletUserHost& m_Host;
    CGetEmotion m_Emotion;
    // Per chair, the records of a player who came for it while the frame still held it for
    // another (his state, and his information when it came meanwhile): the room's records
    // crossed, and the newcomer takes the chair once it is free.
    struct WaitingPlayer {
        tagFrameUserStatus state;
        std::vector<BYTE> info;
    };
    WaitingPlayer* FindWaiting(WORD userIndex);
    std::optional<WaitingPlayer> m_Waiting[6];
};

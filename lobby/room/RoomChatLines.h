#pragma once
// The lines a room writes into its chat for the server and for the users who come and go: room
// chat lines of other players (through the talk bar's filter), the room notices with the two it
// keeps for the frame, the administrator's check result and texts, and "进来了" / "离开了".

#include "platform/base/Types.h"

#include <memory>
#include <string>

class CUserItem;
class IRoomPartHost;

class CRoomChatLines {
public:
    explicit CRoomChatLines(IRoomPartHost& host) : m_Host(host) {}
    ~CRoomChatLines() { *m_pAlive = false; }
    CRoomChatLines(const CRoomChatLines&) = delete;
    CRoomChatLines& operator=(const CRoomChatLines&) = delete;

    // A line of a user in the room, to everybody (addressee null) or to one user.
    void OnRoomChat(CUserItem& sender, CUserItem* addressee, COLORREF colour, const std::string& text);
    // GR_OLD_NOTICE by type: 1 room notice, 2 second notice, 3 chat text, 4 web address.
    void OnNotice(BYTE type, const std::string& text);
    // The administrator's check: a plain box with its result.
    void OnAdminCheck(BOOL failed);
    // The administrator's system text (no user), or his text about a user.
    void OnAdminText(CUserItem* user, const std::string& text);
    // A user entered or left a ready room: the line when the room options, his rights or his
    // relation ask for it; a friend who enters also gets the timed tip.
    void OnUserEntered(const CUserItem& user);
    void OnUserLeft(const CUserItem& user);

    // The kept notices, sent to a frame at its start: 0 the room notice, 1 the second one.
    const std::string& GetNotice(int which) const { return m_strNotice[which != 0 ? 1 : 0]; }

    static constexpr UINT kFriendTipMs = 1500;

private:
    void WriteSystemLine(const std::string& text);
    // His name link and the text after it, on one line.
    void WriteUserLine(const CUserItem& user, LPCSTR after);
    static bool IsAnnounced(const CUserItem& user);

    IRoomPartHost& m_Host;
    std::string m_strNotice[2];
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

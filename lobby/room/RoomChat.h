#pragma once
// The room's chat: the welcome line and the chat channel of the talk bar, the channel data riding
// the room's link, the club lines the control bar hands on, and sending the typed line. It sees
// the room through IRoomPartHost and its talk bar, which outlive it.

#include "platform/base/Types.h"

#include <string>

class CDlgTalkBar;
class CUserItem;
class IRoomPartHost;

class CRoomChat final {
public:
    CRoomChat(IRoomPartHost& room, CDlgTalkBar& talkBar) : m_Room(room), m_TalkBar(talkBar) {}

    // A typed line as it is sent: line breaks as spaces, trimmed, cut to 3936 characters.
    static std::string PrepareChatLine(std::string typed);
    // The club line's markup: the sender's name (or the declaration's mark) and the text, both
    // shown as text, in the two club colours.
    static std::string FormatClubChatLine(LPCSTR sender, LPCSTR text, BOOL declaration);
    // A club member's line on the chat's club channel, the declaration on its notice channel; 0
    // when the room has no chat.
    int AddClubChatLine(LPCSTR sender, LPCSTR text, BOOL declaration);
    // At the log-on finish: the welcome line, the own user on the channel, the focus in the input.
    void StartRoomChat();
    void OnChatChannel(const void* data, WORD size);
    void ForgetChatUser(const CUserItem& user);
    // Sends the talk bar's typed line: 1 when it went out or was handled.
    int SendChatMessage();

private:
    IRoomPartHost& m_Room;
    CDlgTalkBar& m_TalkBar;
};

#pragma once
// What a game server tells and asks the player of a room through the log-on server's system mains:
// its system messages (notice, box or chat line by their flags, the close flag honoured), its
// action box with the pages of its buttons, its timed message, its yes/no question and the answer
// back, the lobby's update notice, and its verification codes with the typed code back. A box may
// still be open when the room goes: nothing of the part is touched after such a box returned.

#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/VerifyCode.h"
#include "lobby/room/RoomRecords.h"

#include <memory>

class IRoomPartHost;

class CRoomSystemMessages {
public:
    explicit CRoomSystemMessages(IRoomPartHost& host) : m_Host(host) {}
    ~CRoomSystemMessages() { *m_pAlive = false; }
    CRoomSystemMessages(const CRoomSystemMessages&) = delete;
    CRoomSystemMessages& operator=(const CRoomSystemMessages&) = delete;

    void OnSysMessage(const tagSysMessage& message);
    void OnActionBox(const tagActionBox& box);
    void OnTimedMessage(const tagTimedMessage& message);
    void OnSysQuestion(const tagSysQuestion& question);
    void OnUpdateNotice(const tagUpdateNotice& notice);
    // GR_SUB_VERIFY_CODE (no key) or GR_SUB_VERIFY_CODE2 (the key its reply copies).
    void OnVerifyCode(const CMD_GR_VerifyCode& code, const DWORD* key);

    // The chat line of a link the server closed.
    static constexpr const char* kLinkClosedText = "与服务器的连接关闭了！";

private:
    // Notice, box and chat line of a text by its flags; the box with this icon. False when the
    // part went while the box was open.
    bool ShowByFlags(const std::string& text, BYTE flags, UINT noticeMs, UINT boxIcon);

    IRoomPartHost& m_Host;
    CVerifyCode m_VerifyCode;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

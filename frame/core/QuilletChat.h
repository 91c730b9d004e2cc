#pragma once
// The core's chat component: the channel manager ("Korrin.dll") loaded at the core's start, the
// channel of the panel's chat view, and the core's sink for the manager, which sends the manager's
// channel data to the room and names the table's users.

#include "components/Korrin/ChatComponent.h"
#include "lobby/core/loaders/ChatChannelManagerHelper.h"

class IQuilletPartHost;

class CQuilletChat : public IChatChannelManagerSink {
public:
    explicit CQuilletChat(IQuilletPartHost& host);
    CQuilletChat(const CQuilletChat&) = delete;
    CQuilletChat& operator=(const CQuilletChat&) = delete;

    // Loads the manager from the program folder and hands it its colours.
    void CreateManager(const char* programFolder);
    // The channel of the panel's chat view, when the view and the manager are there; null else.
    IChatChannel* AttachView(IChatView* view);
    IQuilletPartHost& Host() const { return m_Host; }
    const CIChatChannelManagerHelper& Manager() const { return m_Manager; }
    IChatChannel* Channel() const { return m_pChannel; }
    // Channel data from another frame: the manager reads it while the panel has its channel.
    void OnChannelData(const void* data, int length) const;
    // The room's channel data (a command): the manager's, then the line, its tags taken out, for
    // the panel and the game.
    void OnRoomChannelData(const BYTE* data, int length);
    // The name (at most length - 1 bytes) and id of a user of the table; FALSE when unknown, and
    // for everybody while seats are given out.
    BOOL GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId);

private:
    IQuilletPartHost& m_Host;
    CIChatChannelManagerHelper m_Manager;
    IChatChannel* m_pChannel = nullptr;
};

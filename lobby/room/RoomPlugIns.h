#pragma once
// The room's side of two outside components: the file-transfer plug-in, which gets the part as
// its `IGameRoom` and the file data of the server and the frame, and the web-window component,
// whose pop-ups of the room's servers report their navigations to the part (`IVistalSink`). It
// sees the room through IRoomPartHost, its link and the frame's user numbers, which outlive it.

#include "components/Probix/FileTransfer.h"
#include "components/Vistal/Vistal.h"
#include "lobby/room/FileTransferHolder.h"
#include "platform/base/Types.h"

class CFrameUserIndex;
class IRoomPartHost;
class ISocketLine;
struct tagWebOpenInfo;

class CRoomPlugIns final : private IGameRoom, public IVistalSink {
public:
    CRoomPlugIns(IRoomPartHost& room, ISocketLine& link, CFrameUserIndex& frameIndex)
        : m_Room(room), m_Link(link), m_FrameIndex(frameIndex) {}
    ~CRoomPlugIns();
    CRoomPlugIns(const CRoomPlugIns&) = delete;
    CRoomPlugIns& operator=(const CRoomPlugIns&) = delete;

    // A web page of the server: 1 in the lobby view, 2 and 3 in the two web windows (only web
    // addresses open).
    void OnSysWeb(const tagWebOpenInfo& page);
    void OnFileTransfer(DWORD first, DWORD second, const void* data, WORD size);
    // The frame's data for a user: FALSE when the plug-in cannot be loaded (the queue waits).
    bool OnFrameFileTransfer(const BYTE* data, int size);
    // The room goes: the second web window no longer tells it.
    void ForgetWebSink();
    // The prop address keyword of a navigation asks the server (GR_SUB_PROP_URL).
    int OnNavigate(LPCSTR url) override;

private:
    int SendRoomData(BYTE command, const void* data, int length) override;
    int SendFrameData(BYTE command, const void* data, int length) override;
    BOOL LoadFileTransfer();

    IRoomPartHost& m_Room;
    ISocketLine& m_Link;
    CFrameUserIndex& m_FrameIndex;
    CFileTransferHolder m_FileTransfer;
};

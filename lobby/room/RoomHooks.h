#pragma once
// What other programs of the user may ask of a room through window data (main 300): the room's
// record, the client version, invitations of its users, and a page in the lobby view. It sees the
// room through IRoomPartHost and the room's window, server node, kind name, context, room
// information and users, which outlive it.

#include "lobby/room/RoomRecords.h"
#include "platform/base/Types.h"
#include "platform/skin/IPCDataCallBack.h"
#include "platform/skin/IPCRecvCopyData.h"

#include <vector>

class CGameUserManage;
class CTreeServer;
class CWnd;
class IRoomPartHost;
struct tagRoomContext;

class CRoomHooks final : private IIPCDataCallBack {
public:
    CRoomHooks(IRoomPartHost& room, CWnd& window, const CTreeServer* server, LPCSTR kindName,
               const tagRoomContext& context, const CMD_GR_RoomInfo& info, CGameUserManage& users)
        : m_Room(room), m_Window(window), m_pServer(server), m_szKindName(kindName), m_Context(context),
          m_RoomInfo(info), m_Users(users) {}

    // The room's WM_COPYDATA.
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam) { return m_CopyData.OnCopyData(wParam, lParam); }
    // The 132-byte room record of answer 300/100.
    std::vector<BYTE> RoomRecord() const;

private:
    BOOL OnIPCData(WORD version, DWORD command, const void* data, DWORD size, HWND sender) override;
    WORD InviteUsers(WORD count);

    IRoomPartHost& m_Room;
    CWnd& m_Window;
    const CTreeServer* m_pServer;
    LPCSTR m_szKindName;
    const tagRoomContext& m_Context;
    const CMD_GR_RoomInfo& m_RoomInfo;
    CGameUserManage& m_Users;
    CIPCRecvCopyData m_CopyData{this};
};

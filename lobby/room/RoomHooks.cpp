// What other programs of the user may ask of a room through window data (main 300): the room's
// record, the client version, invitations of its users, and a page in the lobby view. Every sub's
// data is checked for its size; the platform delivers window data only from the user's own
// processes.

#include "lobby/room/RoomHooks.h"
#include "lobby/core/identity/ClientIdentity.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/UserItem.h"
#include "platform/mfc/Wnd.h"
#include "platform/skin/IPCSendCopyData.h"

#include <cstring>

namespace {

constexpr WORD kMainRoom = 300;
constexpr WORD kAnswerRoom = 100;
constexpr WORD kAnswerVersion = 101;
constexpr WORD kAnswerInvited = 102;
constexpr std::size_t kRoomRecordSize = 132;

template <class T> void Put(std::vector<BYTE>& record, std::size_t at, T value) {
    std::memcpy(record.data() + at, &value, sizeof(value));
}

void PutText(std::vector<BYTE>& record, std::size_t at, std::size_t width, LPCSTR text) {
    // The record is zero-filled: at most width - 1 bytes keep the field's terminator.
    std::memcpy(record.data() + at, text, strnlen(text, width - 1));
}

void Answer(HWND from, HWND to, WORD sub, const void* data, DWORD size) {
    CIPCSendCopyData::Send(from, to, CIPCSendCopyData::MakeCommand(kMainRoom, sub), data, size);
}

} // namespace

std::vector<BYTE> CRoomHooks::RoomRecord() const {
    std::vector<BYTE> record(kRoomRecordSize, 0);
    Put<DWORD>(record, 0, kRoomRecordSize);
    if (m_pServer != nullptr) {
        const CMD_LS_ServerItemEx& item = m_pServer->m_ServerItem;
        Put<DWORD>(record, 4, item.ServerItem.dwKindID);
        Put<DWORD>(record, 8, item.ServerItem.dwStationID);
        Put<DWORD>(record, 12, item.ServerItem.dwServerID);
        Put<DWORD>(record, 16, item.ServerItem.dwServerAddr);
        Put<DWORD>(record, 20, item.dwKindValue);
        Put<WORD>(record, 24, item.ServerItem.wOnLineCount);
        Put<WORD>(record, 26, item.ServerItem.wMaxCount);
        Put<DWORD>(record, 31, item.ServerItem.dwServerPort);
        PutText(record, 51, 32, item.ServerItem.szServerName);
        PutText(record, 83, 16, m_Context.szModuleName);
    }
    Put<WORD>(record, 28, m_RoomInfo.wTableCount);
    record[30] = m_RoomInfo.cbChairCount;
    PutText(record, 35, 16, m_szKindName);
    std::memcpy(record.data() + 99, reinterpret_cast<const BYTE*>(&m_RoomInfo) + 9, 33);
    return record;
}

// Invites up to `count` users free to play in the manager's order; the number of invitations sent.
WORD CRoomHooks::InviteUsers(WORD count) {
    WORD sent = 0;
    const CUserItem* own = m_Room.GetOwnUser();
    const DWORD ownID = own != nullptr ? own->m_dwUserID : 0;
    for (WORD at = 0; sent < count; ++at) {
        CUserItem* user = m_Users.GetUserAt(at);
        if (user == nullptr) {
            break;
        }
        if (user->m_dwUserID == ownID || user->m_cbStatus == US_PLAYING || user->m_cbStatus == US_OFFLINE) {
            continue;
        }
        if (!m_Room.InviteUser(*user)) {
            break; // the own user has no table or plays: nobody can be invited
        }
        ++sent;
    }
    return sent;
}

BOOL CRoomHooks::OnIPCData(WORD version, DWORD command, const void* data, DWORD size, HWND sender) {
    const WORD main = LOWORD(command);
    const WORD sub = HIWORD(command);
    if (version != 1 || main != kMainRoom || sub < 1 || sub > 7) {
        return FALSE;
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    auto answerInvited = [&](WORD invited) {
        Answer(m_Window.m_hWnd, sender, kAnswerInvited, &invited, sizeof(invited));
    };
    auto inviteOne = [&](CUserItem* user) {
        const bool other = user != nullptr && user != m_Room.GetOwnUser() && user->m_cbStatus != US_PLAYING &&
                           user->m_cbStatus != US_OFFLINE;
        answerInvited(other && m_Room.InviteUser(*user) ? 1 : 0);
    };
    switch (sub) {
    case 1: {
        const std::vector<BYTE> record = RoomRecord();
        Answer(m_Window.m_hWnd, sender, kAnswerRoom, record.data(), static_cast<DWORD>(record.size()));
        break;
    }
    case 2: {
        tagClientVersion version{};
        g_GlobalSettings.GetClientVersion(version);
        Answer(m_Window.m_hWnd, sender, kAnswerVersion, &version, sizeof(version));
        break;
    }
    case 3: {
        WORD index = 0;
        if (size < sizeof(index)) {
            return TRUE;
        }
        std::memcpy(&index, bytes, sizeof(index));
        inviteOne(m_Users.FindUserByIndex(index));
        break;
    }
    case 4: {
        DWORD userID = 0;
        if (size < sizeof(userID)) {
            return TRUE;
        }
        std::memcpy(&userID, bytes, sizeof(userID));
        inviteOne(m_Users.FindUserById(userID));
        break;
    }
    case 5: {
        WORD count = 0;
        if (size < sizeof(count)) {
            return TRUE;
        }
        std::memcpy(&count, bytes, sizeof(count));
        if (count != 0) {
            answerInvited(InviteUsers(count));
        }
        break;
    }
    case 6: {
        // The address starts at 2 and must end inside the data.
        if (size <= 2 || std::memchr(bytes + 2, 0, size - 2) == nullptr) {
            return TRUE;
        }
        const char* address = reinterpret_cast<const char*>(bytes + 2);
        if (IsWebAddress(address) && g_pRoomOwner != nullptr) {
            g_pRoomOwner->NavigatePlaceWeb(address, 0, 0);
        }
        break;
    }
    default:
        break;
    }
    return TRUE;
}

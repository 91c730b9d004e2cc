// The room's handling of what its frame sends: a real room window (never connected; its link
// refuses to send) whose frame link takes each packet as the channel's reader hands it on. The own
// user and two players sit at table 0, one user looks on there, another sits elsewhere; the first
// byte of an input picks the own user's status and whether a game-data packet means ready, so that
// the commands kept for a seated or playing user run too. Then packets of
// [command][16-bit little-endian length][payload], each payload in a buffer of its own size.
// Every box the room shows is answered at once, every posted message is handled after the input.

#include "lobby/core/link/SocketLine.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "platform/base/Gbk.h"
#include "platform/ipc/IpcProtocol.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Path.h"
#include "platform/user/MessageQueue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr DWORD kOwnID = 20001;

// The run's folders, removed when it ends.
std::filesystem::path g_Folder;

struct tagSeat {
    DWORD userID;
    WORD index;
    WORD table;
    BYTE chair;
    BYTE status;
    const char* name;
};

// The room's users: the own user first (his status set by each input), then the others.
constexpr tagSeat kSeats[] = {
    {kOwnID, 1, 0, 0, US_SIT, "自己"}, {30002, 2, 0, 1, US_PLAYING, "对手"},
    {30003, 3, 0, 2, US_READY, "甲"},  {30004, 4, 0, 0, US_LOOKON, "旁观"},
    {30005, 5, 3, 1, US_SIT, "别桌"},
};

constexpr BYTE kOwnStatus[] = {US_SIT, US_READY, US_PLAYING, US_LOOKON, US_FREE, US_OFFLINE};

void Drain() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&message);
    }
}

class CFuzzRoom {
public:
    CFuzzRoom() {
        // Program and data folders of the run's own, empty: no component is loaded from them.
        if (g_Folder.empty()) {
            g_Folder =
                std::filesystem::temp_directory_path() / ("zb-fuzz-room-" + std::to_string(::getpid()));
            std::filesystem::create_directories(g_Folder / "program");
            std::filesystem::create_directories(g_Folder / "data");
            std::atexit([] { std::filesystem::remove_all(g_Folder); });
            platform::CopyGbk(g_GlobalSettings.m_szProgramFolder,
                              platform::ToWindowsPath((g_Folder / "program").string()) + "\\");
            platform::CopyGbk(g_GlobalSettings.m_szDataFolder,
                              platform::ToWindowsPath((g_Folder / "data").string()) + "\\");
            CSocketLine::StartSockets();
        }
        g_GlobalSettings.m_LogonUser.dwUserID = kOwnID;
        platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return IDOK; });
        m_Page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr);
        CMD_LS_ServerItemEx item{};
        item.ServerItem.dwServerID = 301;
        item.ServerItem.dwKindID = 11;
        std::strcpy(item.ServerItem.szServerName, "Fuzz");
        std::strcpy(item.szModuleName, "Tictac");
        m_Server = std::make_unique<CTreeServer>(item, 0, 0);
        m_Room = std::make_unique<CRoomFormView>(m_Server.get(), "Tictac");
        m_Room->SetGameVersion(1, 2);
        if (!m_Room->CreateRoom(&m_Page)) {
            __builtin_trap();
        }
        // The room connects on a message of its own; it is dropped, so that the room never leaves
        // this machine and the link sends nothing. The rest is handled.
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_ROOM_START_CONNECT) {
                DispatchMessage(&message);
            }
        }
        for (const tagSeat& seat : kSeats) {
            CUserItem user;
            user.m_dwUserID = seat.userID;
            user.m_wUserIndex = seat.index;
            user.m_wIndexHigh = 0x5A00;
            user.m_wTableID = seat.table;
            user.m_cbChairID = seat.chair;
            user.m_cbStatus = seat.status;
            platform::CopyGbk(user.m_szName, seat.name);
            CUserItem* added = m_Room->GetUserManage().AddUser(user);
            if (seat.userID == kOwnID) {
                m_Room->GetContext().pOwnUser = added;
            }
        }
    }

    void Run(const std::uint8_t* data, std::size_t size) {
        CUserItem* own = m_Room->GetContext().pOwnUser;
        own->m_cbStatus = kOwnStatus[(data[0] & 0x7F) % std::size(kOwnStatus)];
        m_Room->GetFrameLink().SetRoomMode(false, (data[0] & 0x80) != 0);
        std::size_t at = 1;
        while (at + 3 <= size) {
            const BYTE command = data[at];
            std::size_t length = data[at + 1] | (data[at + 2] << 8);
            at += 3;
            length = std::min<std::size_t>({length, size - at, static_cast<std::size_t>(IPC_RECEIVE_BUFFER)});
            const auto payload = std::make_unique<BYTE[]>(std::max<std::size_t>(length, 1));
            std::memcpy(payload.get(), data + at, length);
            m_Room->GetFrameLink().OnFrameCommand(command, payload.get(), static_cast<int>(length));
            at += length;
        }
        Drain();
    }

    // The owner's page goes first, with every window the room placed on it, then the room.
    ~CFuzzRoom() {
        m_Page.DestroyWindow();
        m_Room.reset();
        Drain();
    }

private:
    CWnd m_Page;
    std::unique_ptr<CTreeServer> m_Server;
    std::unique_ptr<CRoomFormView> m_Room;
};

} // namespace

// What a room loads as it opens and frees as it closes (the web view's library among them) stays
// mapped for the run: libFuzzer keeps writing the coverage counters of each module it has seen.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".so") {
            ::dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // A room of its own for each input, made as the lobby makes it and closed after it: what one
    // input leaves in a room never decides what the next one does.
    auto room = std::make_unique<CFuzzRoom>();
    room->Run(data, size);
    return 0;
}

#pragma once
// The instant-messaging module ("YixModule.dll", factory "CreateYixModuleCtrl"): the
// lobby's instant-messaging thread creates it, logs it on for the logged-on user with a callback
// interface, and reads the friend and black lists from it. The module calls back on a thread of its
// own. Slots are declared in their order; a module built apart relies on it.

#include "platform/base/Types.h"

// The lobby's callbacks; the module calls them on its own thread.
class IYixModuleNotify {
public:
    virtual void OnLogonResult(int result) = 0;                               // 0; 0 = logged on
    virtual void OnStatusChange(int status) = 0;                              // 1; 2 = off-line
    virtual void OnNewMessage(WPARAM wParam, LPARAM lParam) = 0;              // 2
    virtual void OnClubMessage(int a, LPCSTR sender, LPCSTR text, int b) = 0; // 3
    virtual void OnClubDeclaration(int a, LPCSTR text) = 0;                   // 4
    virtual void OnEnterRoom(DWORD kindID, DWORD serverID, int value) = 0;    // 5
    virtual void OnQuit(int value) = 0;                                       // 6

protected:
    ~IYixModuleNotify() = default;
};

#pragma pack(push, 1)
// The own status the lobby gives the module.
struct tagYixOwnStatus {
    DWORD dwUserID;
    WORD wGloryID;
    WORD wReserved;
    DWORD dwGloryScore;
    DWORD dwSpecialFlag;
    BYTE cbMember;
    BYTE cbMemberClass;
    BYTE cbGloryLevel;
    BYTE cbReserved;
    DWORD dwZero[2];
    DWORD dwGrowValue;
};
static_assert(sizeof(tagYixOwnStatus) == 32);
#pragma pack(pop)

#pragma pack(push, 1)
// The lobby's proxy, handed to the module with the log-on (read only). Without a proxy the use flag
// is 0 and the texts are empty.
struct tagYixProxyInfo {
    DWORD dwUseProxy;  // 1 yes, 0 no
    DWORD dwProxyType; // 4 SOCKS4, 5 SOCKS5
    DWORD dwProxyPort;
    char szProxyServer[64];
    char szProxyUser[64];
    char szProxyPassword[32];
};
static_assert(sizeof(tagYixProxyInfo) == 172);
#pragma pack(pop)

constexpr int YIX_ROOM_ENTERED = 1;
constexpr int YIX_ROOM_LEFT = 2;

constexpr int YIX_LIST_FRIENDS = 0;
constexpr int YIX_LIST_BLACK = 1;

class CWnd;

// The module's control interface as its published form lays it out: the slots in order, every
// argument 32 bits wide on the system the interface was made for. Slots 5 to 7 are the module's own
// and never called here.
class IYixModuleCtrl {
public:
    virtual void Release() = 0; // 0: logs off, stops its thread, frees itself
    // 1: logs on for the user (`userID` as decimal text) through the proxy (read only); the three
    // values are 1, 0 and 0; `imPassword` is 1 when the password is the instant-messaging one
    // rather than the log-on password. The module's window goes into `host` (the friend window), on
    // the calling thread. Non-zero when the log-on started; its result comes through the callback.
    // The module keeps no copy of the password beyond the log-on.
    virtual BYTE Logon(CWnd* host, IYixModuleNotify* notify, LPCSTR userID, LPCSTR password, int one,
                       int zero1, int zero2, const tagYixProxyInfo* proxy, int imPassword) = 0;
    // 2: places the module's window inside its host's client area.
    virtual void MoveWindow(int x, int y, int width, int height) = 0;
    // 3: opens a private chat with the user.
    virtual void OpenChat(DWORD userID, LPCSTR userName) = 0;
    // 4: sends a friend request with a note of at most 127 characters; callable from any thread.
    virtual void AddFriend(DWORD userID, int reserved, LPCSTR note) = 0;
    virtual void ModuleSlot5() {} // 5 to 7: the module's own
    virtual void ModuleSlot6() {}
    virtual void ModuleSlot7() {}
    // 8: shows the waiting message.
    virtual void ShowPendingMessage() = 0;
    // 9: sends a line to the own club; the club's lines, this one too, come back through
    // OnClubMessage. Callable from any thread.
    virtual void SendClubMessage(LPCSTR text) = 0;
    // 10: reads the own user's data again (a room finished its log-on).
    virtual void Refresh() = 0;
    // 11: the player entered (YIX_ROOM_ENTERED) or left (YIX_ROOM_LEFT) a game room of that kind
    // and server.
    virtual void OnRoomChanged(int code, LPCSTR kindName, DWORD kindID, LPCSTR roomName, DWORD serverID) = 0;
    virtual void SetStatus(const tagYixOwnStatus* status) = 0; // 12
    // 13: the own user's club, as the room's server gave it; 0 none.
    virtual void SetClubID(DWORD clubID) = 0;
    // 14: non-zero when the user is an instant-messaging friend; callable from any thread.
    virtual BOOL IsFriend(DWORD userID) = 0;
    // 15: fills up to *count user ids of the list, a 0 entry ending it; *count becomes the number
    // filled.
    virtual void GetList(DWORD* buffer, int* count, int list) = 0;

protected:
    ~IYixModuleCtrl() = default;
};

extern "C" {
// "CreateYixModuleCtrl": the module's factory, without arguments.
using CreateYixModuleProc = IYixModuleCtrl* (*)();
// "DllPreTranslateMessage": the module's look at a message queued for its host window; non-zero
// when it took the message.
using YixPreTranslateProc = BOOL (*)(struct MSG* message);
}

// A game control for the frame's tests: the real factory and interface of the services component,
// naming the room as the test sets it and keeping the room window it was created with.

#include "components/Jarnic/RoomGameControl.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string g_RoomName = "牌友之家";
HWND g_RoomWindow = nullptr;
int g_Releases = 0;

class CTestRoomControl final : public IRoomGameControl {
public:
    void Release() override {
        ++g_Releases;
        delete this;
    }
    BOOL CanRelease() override { return TRUE; }
    BOOL GetRoomInfo(tagRoomGameInfo* info) override {
        if (g_RoomName.empty()) {
            return FALSE;
        }
        std::memset(info, 'z', sizeof(*info));
        std::memset(info->szRoomName, 0, sizeof(info->szRoomName));
        std::memcpy(info->szRoomName, g_RoomName.data(),
                    std::min(g_RoomName.size(), sizeof(info->szRoomName)));
        return TRUE;
    }
    void Reserved3() override {}
    void Reserved4() override {}
    void Reserved5() override {}
    WORD Invite(int) override { return 0; }
    void Reserved7() override {}
    BOOL InviteToCall(WORD) override { return FALSE; }
};

} // namespace

extern "C" __attribute__((visibility("default"))) IRoomGameControl*
CreateInstanceGameControl(DWORD version, HWND roomWindow) {
    if (version != ROOM_GAME_CONTROL_VERSION) {
        return nullptr;
    }
    g_RoomWindow = roomWindow;
    return new CTestRoomControl;
}

// The name the next room information gives; empty: the control has none to give.
extern "C" __attribute__((visibility("default"))) void JarnicTestSetRoomName(const char* name) {
    g_RoomName = name;
}

extern "C" __attribute__((visibility("default"))) HWND JarnicTestRoomWindow() {
    return g_RoomWindow;
}

extern "C" __attribute__((visibility("default"))) int JarnicTestReleases() {
    return g_Releases;
}

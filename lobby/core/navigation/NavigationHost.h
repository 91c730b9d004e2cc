#pragma once
// What the navigation bar forwards its commands to: the control bar, which carries every action
// out. The bar lives above the lobby core, so it is reached through this interface.

#include "platform/base/Types.h"

#include <string>

// The lobby view's web page commands of the hidden buttons 1172, 1177, 1084, 1175 and 1174.
enum class NavigationWebCommand { Back, Forward, Stop, Refresh, Home };

class INavigationHost {
public:
    // The control bar's window: room buttons post WM_COMMAND 1074-1077 and the room tab menu
    // request WM_USER+20 to it.
    virtual HWND GetNavigationTarget() = 0;
    virtual BOOL ShowPlaceView(int unused) = 0;
    virtual void FindSeat(int a, int mode, BOOL useOption) = 0;
    virtual void ShowOptions(UINT pageCommand) = 0;
    virtual int ShowMyInfo() = 0;
    virtual void PopupRoomMenu() = 0;
    virtual void CallNetAdmin() = 0;
    virtual BOOL NavigatePlaceWeb(LPCSTR url, int a, int b) = 0;
    virtual BOOL ShowTransfer() = 0;
    virtual BOOL ShowSafeBox() = 0;
    // The lobby page becomes current, then its web page goes back, forward, ... or home.
    virtual void PlaceWebCommand(NavigationWebCommand command) = 0;

protected:
    ~INavigationHost() = default;
};

// One room slot of the bar: the room (only compared, never used), its game kind name (the tab's
// caption) and its server name (the tab's tool tip). A null room is a free slot.
struct tagNavigationRoomTab {
    const void* pRoom = nullptr;
    std::string strKindName;
    std::string strServerName;
};

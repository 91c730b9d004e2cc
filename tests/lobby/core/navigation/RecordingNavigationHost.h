#pragma once
// The control bar as the navigation bars see it (INavigationHost): every command recorded as a line
// ("PlaceWeb 0" for back, "Web URL" for a page), the target window a test gives.

#include "lobby/core/navigation/NavigationHost.h"

#include <string>
#include <vector>

namespace test::lobby {

class CRecordingNavigationHost : public INavigationHost {
public:
    HWND target = nullptr;
    std::vector<std::string> calls;
    HWND GetNavigationTarget() override { return target; }
    BOOL ShowPlaceView(int) override { return Note("ShowPlaceView"), TRUE; }
    void FindSeat(int a, int mode, BOOL useOption) override {
        Note("FindSeat " + std::to_string(a) + std::to_string(mode) + std::to_string(useOption));
    }
    void ShowOptions(UINT page) override { Note("ShowOptions " + std::to_string(page)); }
    int ShowMyInfo() override { return Note("ShowMyInfo"), 1; }
    void PopupRoomMenu() override { Note("PopupRoomMenu"); }
    void CallNetAdmin() override { Note("CallNetAdmin"); }
    BOOL NavigatePlaceWeb(LPCSTR url, int, int) override { return Note(std::string("Web ") + url), TRUE; }
    BOOL ShowTransfer() override { return Note("ShowTransfer"), TRUE; }
    BOOL ShowSafeBox() override { return Note("ShowSafeBox"), TRUE; }
    void PlaceWebCommand(NavigationWebCommand command) override {
        Note("PlaceWeb " + std::to_string(static_cast<int>(command)));
    }

private:
    void Note(std::string text) { calls.push_back(std::move(text)); }
};

} // namespace test::lobby

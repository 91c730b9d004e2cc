#pragma once
// What a click on a link of the room's chat does. The chat view reports a link "keyword://value";
// the keyword counts in lower case without trailing backslashes, and each keyword has one action:
//   user         a private chat with the user of that id
//   corvaneurl   the address in the lobby view's web page (http and https only)
//   specialprop  the props client picks that special prop, then the prop shop shows
//   showspeaker  the speaker (no value needed)
// A right click on a "user" link opens that user's menu. Values that are not what the action
// needs (no value, not a number) do nothing.

#include "platform/base/Types.h"

#include <string>

class IChatLinkActions {
public:
    virtual void PrivateChatWith(DWORD userID) = 0;
    virtual void NavigateWeb(LPCSTR url) = 0;
    virtual void SelectSpecialProp(int kind) = 0;
    virtual void UseSpeaker() = 0;
    virtual void ShowUserMenu(DWORD userID, int x, int y) = 0;

protected:
    ~IChatLinkActions() = default;
};

// The keyword as it counts: lower case, trailing backslashes gone.
std::string ChatLinkKeyword(LPCSTR keyword);
void DispatchChatLink(LPCSTR keyword, LPCSTR value, IChatLinkActions& actions);
void DispatchChatLinkMenu(int x, int y, LPCSTR keyword, LPCSTR value, IChatLinkActions& actions);

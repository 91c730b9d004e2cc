#pragma once
// The lobby's web view: the framework's web view, with the Enter key reaching the page's forms.
// A page shown in it reaches the lobby through a link of the chat's link form, "chatsink://" and a
// keyword: "chatsink://enterroom/KIND/SERVER" enters that game server of the game list, as a double
// click on it in the tree does. The view loads nothing for such a link; it posts the request to its
// top-level window, which hands it to the control bar.

#include "platform/web/HtmlView.h"

#include <string>

// A page's room link: wParam the game kind id, lParam the server id.
constexpr UINT WM_PAGE_ENTER_ROOM = WM_USER + 230;

class CHtmlViewEx : public CHtmlView {
    DECLARE_DYNCREATE(CHtmlViewEx)

public:
    CHtmlViewEx() = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) override;

    // The kind and server of a room link; FALSE for any other address (another keyword, a number
    // that is not plain decimal or not above 0, anything after the server).
    static BOOL ReadRoomLink(LPCSTR url, DWORD& kindID, DWORD& serverID);
};

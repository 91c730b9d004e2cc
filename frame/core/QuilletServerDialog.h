#pragma once
// The core's server boxes: the server's dialogs that the room relays and the game server's link
// menus, both shown in the frame's message box with the buttons the server chose; the button
// pressed answers the server, opens a page, or does nothing. It keeps the web-window loader, as
// the lobby holds it: only the lobby creates the component, so a page meant for a web window
// goes to the room.

#include "lobby/core/loaders/VistalHelper.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

class IQuilletPartHost;

class CQuilletServerDialog {
public:
    explicit CQuilletServerDialog(IQuilletPartHost& host) : m_Host(host) {}
    CQuilletServerDialog(const CQuilletServerDialog&) = delete;
    CQuilletServerDialog& operator=(const CQuilletServerDialog&) = delete;

    // IPC_CMD_SERVER_DIALOG: the record, as far as the payload holds it.
    void OnServerDialog(const BYTE* data, int length);
    // Game sub 160: a menu of links, each opening its page.
    void OnLinkMenu(const BYTE* data, int length);

private:
    // The box with the server's buttons: the button pressed, from 1, or 0 for none.
    int RunButtonBox(const std::string& title, const std::string& text, UINT count,
                     const std::vector<std::string>& captions, UINT defaultIndex, DWORD userData);

    IQuilletPartHost& m_Host;
    CIVistalHelper m_Vistal;
};

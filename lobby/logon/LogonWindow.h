#pragma once
// What the log-on road asks of the log-on window: the request it builds, the server and proxy the
// user chose, its status line, the fail-over to its next server and the end of a log-on.

#include "platform/base/Types.h"

#include <string>

class ISocketLine;

// The proxy of the log-on window's settings; type 0 none, 4 SOCKS4, 5 SOCKS5.
struct tagLogonProxy {
    int nProxyType = 0;
    std::string strHost;
    std::string strUserName;
    std::string strPassword;
    WORD wPort = 0;
};

class ILogonWindow {
public:
    // Builds and sends the log-on request of the current log-on type; FALSE when none went out (a
    // type without one, a missing ticket, code or address, a link that refused it).
    virtual BOOL SendLogonRequest(ISocketLine* link) = 0;
    virtual void SetStatusText(LPCSTR text) = 0;
    // The chosen log-on server as typed (at most 255 characters).
    virtual std::string GetServerText() = 0;
    // The entry of the server list that the server text is, or -1 for a text the user typed.
    virtual int GetServerEntry() = 0;
    virtual tagLogonProxy GetProxy() = 0;
    // Moves to the next server of the list when it holds three or more; 1 when it moved.
    virtual BOOL SelectNextServer() = 0;
    // The game list has arrived: the window saves its settings and closes.
    virtual void OnLogonSuccess() = 0;
    // The server refused the log-on with this text (empty: nothing to show).
    virtual void OnLogonFailed(LPCSTR text) = 0;

protected:
    ~ILogonWindow() = default;
};

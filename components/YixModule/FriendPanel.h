#pragma once
// The stand-in module's friend window, a child of the host window the lobby hands the log-on: the
// friend requests waiting for an answer (a double-click accepts one), the friends with their on-line
// state and the black list at the top, a double-click on a friend opens the conversation with him
// below it (his lines and the player's, a box and "发送"; Enter in the box sends too). A line that
// comes while its conversation is not the one shown, or while the window is hidden, waits until the
// waiting message is asked for. It lives on the thread that logged on (the lobby's instant-messaging thread);
// what comes from the server on the module's reader thread reaches it as posted WM_YIX_SYNC.

#include "platform/base/Types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

constexpr UINT WM_YIX_SYNC = 0x8000 + 71; // WM_APP + 71
constexpr int IDC_YIX_TITLE = 101;
constexpr int IDC_YIX_LIST = 102;
constexpr int IDC_YIX_CHAT_TITLE = 103;
constexpr int IDC_YIX_HISTORY = 104;
constexpr int IDC_YIX_INPUT = 105;
constexpr int IDC_YIX_SEND = 106;
constexpr char YIX_PANEL_CLASS[] = "YixFriendPanel";

struct tagYixRequest {
    DWORD dwUserID = 0;
    std::string strName;
    std::string strNote;
};

struct tagYixContact {
    DWORD dwUserID = 0;
    std::string strName;
    bool bOnline = false;
    bool bBlack = false;
};

class CYixFriendPanel {
public:
    // `send` carries a line the player typed to a friend; `accept` the player's yes to a friend
    // request; `sync` is asked for what came meanwhile.
    CYixFriendPanel(std::function<void(DWORD, const std::string&)> send, std::function<void(DWORD)> accept,
                    std::function<void(CYixFriendPanel&)> sync)
        : m_Send(std::move(send)), m_Accept(std::move(accept)), m_Sync(std::move(sync)) {}
    ~CYixFriendPanel();

    bool Create(HWND host);
    HWND Window() const { return m_hWnd; }
    void SetContacts(const std::vector<tagYixContact>& contacts);
    // A friend request from him waits at the top of the list until it is accepted.
    void AddRequest(const tagYixRequest& request);
    // The waiting message: the conversation of the first line not yet seen opens, and the window
    // the panel lives in shows. False when no line waits.
    bool ShowWaiting();
    // A line of the friend's (or, `own`, the player's own to him) joins his conversation; a line
    // from him while no conversation is open opens his.
    void AddLine(DWORD userID, const std::string& text, bool own);
    // Opens his conversation; with `takeKeys` its box gets the focus when the window shows.
    void OpenConversation(DWORD userID, const std::string& name, bool takeKeys = true);
    DWORD GetPeer() const { return m_dwPeer; }
    // Placed at (x, y) of the host: a negative y hides that much of the panel's top, where its
    // content then does not start.
    void Place(int x, int y, int width, int height);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void LayOut(int width, int height);
    void ShowList();
    void ShowHistory();
    void SendTyped();
    std::string NameOf(DWORD userID) const;

    std::function<void(DWORD, const std::string&)> m_Send;
    std::function<void(DWORD)> m_Accept;
    std::function<void(CYixFriendPanel&)> m_Sync;
    HWND m_hWnd = nullptr;
    std::vector<tagYixContact> m_Contacts;
    std::vector<tagYixRequest> m_Requests;
    std::vector<DWORD> m_Waiting;    // senders of lines not seen yet, the oldest first
    std::vector<DWORD> m_RowUsers;   // the list's rows: a friend's id, 0 for the others
    std::vector<DWORD> m_RowRequest; // the list's rows: the requester's id, 0 for the others
    std::map<DWORD, std::vector<std::string>> m_History;
    DWORD m_dwPeer = 0;
    int m_nHiddenTop = 0;
};

#pragma once
// The stand-in instant-messaging module: a log-on that succeeds on the module's own thread, the
// friend and black lists of "YixModule.ini" in the user data folder ([Lists] Friends and Black,
// comma-separated ids), and, when that file asks for it ([Club] Sender, Line, Declaration), club
// lines sent from the module's thread once logged on. It writes nothing of the player's into his
// folder: only when the environment names a notes file (YIXMODULE_NOTES, a test's), what the lobby
// told it goes to [Seen] there, so a test sees the status, the window requests, the friend requests
// sent, the chats opened, the rooms entered and left, the club id and the refreshes. With [Server]
// Port it logs on to the test IM server on loopback (tools/im_server): friend requests go there, and
// the line of [Chat] Line goes to the player a chat opens with; a request from another waits in the
// friend window for the player's yes, which the server answers by making both friends; a line from
// another waits there too and is announced as a new message, and the waiting message shows it. Club
// lines go to the server and come back from it as club messages, under the sender's name of [Names]
// <id> (his id when it has none). The friend window in the host (FriendPanel.h) shows the server's
// lists of the player ("FRIEND", "BLACK", "ONLINE") and his conversations; once the server gave
// them, the lists the lobby reads are the server's.

#include "components/YixModule/FriendPanel.h"
#include "components/YixModule/ServerLines.h"
#include "components/YixModule/YixModule.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CYixModuleStandIn final : public IYixModuleCtrl {
public:
    CYixModuleStandIn();
    virtual ~CYixModuleStandIn(); // through Release only

    void Release() override;
    BYTE Logon(CWnd* host, IYixModuleNotify* notify, LPCSTR userID, LPCSTR password, int one, int zero1,
               int zero2, const tagYixProxyInfo* proxy, int imPassword) override;
    void SetStatus(const tagYixOwnStatus* status) override;
    void GetList(DWORD* buffer, int* count, int list) override;
    void ShowPendingMessage() override;
    void MoveWindow(int x, int y, int width, int height) override;
    void AddFriend(DWORD userID, int reserved, LPCSTR note) override;
    void OpenChat(DWORD userID, LPCSTR userName) override;
    BOOL IsFriend(DWORD userID) override;
    void SendClubMessage(LPCSTR text) override;
    void Refresh() override;
    void SetClubID(DWORD clubID) override;
    void OnRoomChanged(int code, LPCSTR kindName, DWORD kindID, LPCSTR roomName, DWORD serverID) override;

    // What the IM server sent, as the reader takes it off the connection: whole lines are handled,
    // an overlong one is dropped.
    void TakeServerBytes(std::string_view bytes, IYixModuleNotify* notify);

private:
    void Run(IYixModuleNotify* notify);
    // Connects to the IM server of the settings and logs on; false without one.
    bool ConnectServer(DWORD userID);
    void SendLine(const std::string& line);
    // Reads the server's lines until the connection ends.
    void ReadServer(IYixModuleNotify* notify);
    void OnServerLine(const std::string& line, IYixModuleNotify* notify);
    void Note(const std::string& key, const std::string& value);
    std::string Setting(const char* section, const char* key) const;
    // What the reader took from the server, for the friend window on its own thread.
    void Queue(DWORD from, const std::string& text);
    void QueueRequest(const tagYixRequest& request);
    void Sync(CYixFriendPanel& panel);
    std::vector<DWORD> ListOf(int list);

    std::string m_strFolder; // the user data folder, Windows form, with its backslash
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_bStopping = false;
    int m_nSocket = -1; // the IM server connection
    DWORD m_dwUserID = 0;
    std::thread m_thread;
    std::unique_ptr<CYixFriendPanel> m_pPanel; // on the logging-on thread
    HWND m_hPanel = nullptr;
    bool m_bServerLists = false; // the server's lists came: they replace the settings'
    bool m_bListsChanged = false;
    std::vector<tagYixContact> m_Contacts;
    std::vector<std::pair<DWORD, std::string>> m_Lines; // lines come, not yet shown
    std::vector<tagYixRequest> m_Requests;              // requests come, not yet shown
    CServerLines m_ServerLines;                         // on the reader's thread
};

/*
 * Runs one instant-messaging session for the lobby. Logon builds the friend panel on the caller's
 * thread and starts one worker thread, which reports the log-on result, passes on the club texts
 * of the settings and then reads the server's lines until the connection ends. What the reader
 * takes is kept in vectors under m_lock and announced to the panel with WM_YIX_SYNC; Sync, given
 * to the panel as a callback, moves it into the panel. Calls from the lobby go out through
 * SendLine, which shares the socket with the reader. Release ends the session by deleting the
 * object, which joins the worker.
 */
#include "components/YixModule/YixModuleStandIn.h"

#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/Wnd.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/Profile.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The test's notes file the environment names (a path of this system), in the Windows form the
// settings functions take; empty without one.
std::string NotesFile() {
    // Only an absolute path counts: a relative "notes.ini" gives the same empty string as an unset
    // variable, and callers take empty as "write no notes".
    const char* path = std::getenv("YIXMODULE_NOTES");
    return path != nullptr && path[0] == '/' ? platform::ToWindowsPath(path) : std::string();
}

// Splits at the commas and keeps the number std::stoul finds at the front of an item. Items
// without one throw and are skipped, so "12, 34x,,abc" gives 12 and 34.
std::vector<DWORD> ParseIds(const std::string& text) {
    std::vector<DWORD> ids;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        try {
            ids.push_back(static_cast<DWORD>(std::stoul(item)));
        } catch (...) {
        }
    }
    return ids;
}

} // namespace

CYixModuleStandIn::CYixModuleStandIn() : m_strFolder(platform::UserDataFolder() + "\\") {}

// The order matters: wake the worker, join it, and only then close the socket. Closing earlier
// would let the system hand the same descriptor number to another file while the reader still uses
// it. The panel is a member and is freed after this body, when no worker is left to post to it.
CYixModuleStandIn::~CYixModuleStandIn() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Set under the lock because the wait at the end of Run tests it under the same lock;
        // otherwise the wake-up could fall between that test and the sleep and be lost.
        m_bStopping = true;
        if (m_nSocket >= 0) {
            ::shutdown(m_nSocket, SHUT_RDWR); // ends the reader
        }
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_nSocket >= 0) {
        ::close(m_nSocket);
    }
}

bool CYixModuleStandIn::ConnectServer(DWORD userID) {
    const int port = std::atoi(Setting("Server", "Port").c_str());
    // std::atoi gives 0 for a missing or non-numeric port, so settings without a server end here
    // and no connection is tried.
    if (port <= 0 || port > 65535) {
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // a test server on this machine only
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    {
        // The socket is published only once it is connected, so a line sent earlier from another
        // thread is dropped rather than put on a half-open connection. The block ends before
        // SendLine, which takes the same non-recursive lock.
        std::lock_guard<std::mutex> guard(m_lock);
        m_nSocket = fd;
    }
    SendLine("LOGON " + std::to_string(userID));
    return true;
}

// The lock is held for the whole line, so lines sent by the lobby's threads and the worker cannot
// mix on the wire. Without a connection the line is dropped and the caller is not told.
void CYixModuleStandIn::SendLine(const std::string& line) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_nSocket < 0) {
        return;
    }
    const std::string text = line + "\n";
    // send may take fewer bytes than offered: when 12 of 20 go out, the next turn offers the
    // remaining 8. MSG_NOSIGNAL turns a closed connection into an error return; without it SIGPIPE
    // could end the whole process.
    for (size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::send(m_nSocket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

void CYixModuleStandIn::ReadServer(IYixModuleNotify* notify) {
    char chunk[512];
    // Read without m_lock, since recv blocks and SendLine needs that lock meanwhile. A chunk may
    // end in the middle of a line, which TakeServerBytes puts together. The loop ends on 0 (the
    // connection closed, or the destructor's shutdown) or on an error.
    for (ssize_t got; (got = ::recv(m_nSocket, chunk, sizeof(chunk), 0)) > 0;) {
        TakeServerBytes(std::string_view(chunk, static_cast<size_t>(got)), notify);
    }
}

void CYixModuleStandIn::TakeServerBytes(std::string_view bytes, IYixModuleNotify* notify) {
    m_ServerLines.Take(bytes, [&](const std::string& line) { OnServerLine(line, notify); });
}

// Splits a line into its kind, a user id and the remaining text: "CHAT 42 hello there" gives CHAT,
// 42 and "hello there". Without a readable id `from` is 0, which every branch but LISTEND refuses.
// Runs on the reader's thread.
void CYixModuleStandIn::OnServerLine(const std::string& line, IYixModuleNotify* notify) {
    std::istringstream words(line);
    std::string kind;
    DWORD from = 0;
    words >> kind >> from;
    std::string text;
    std::getline(words >> std::ws, text);
    if ((kind == "FRIEND" || kind == "BLACK") && from != 0) {
        // FRIEND <id> <online> <name>; BLACK <id> <name>
        tagYixContact contact{from, {}, false, kind == "BLACK"};
        std::string rest = text;
        if (!contact.bBlack) {
            // For a friend the text is a flag, a blank and the name: "1 Anna" gives on-line and
            // "Anna". A bare "0" leaves no name, and the id stands in for it below.
            contact.bOnline = rest.rfind("1", 0) == 0;
            rest = rest.size() > 2 ? rest.substr(2) : std::string();
        }
        contact.strName = rest.empty() ? std::to_string(from) : rest;
        std::lock_guard<std::mutex> guard(m_lock);
        // While the flag is false, the contacts held are those Logon took from the settings. They
        // go before the first server entry is added, so the two sources do not mix; later entries
        // only add or replace.
        if (!m_bServerLists) {
            m_Contacts.clear(); // the first list of this log-on
            m_bServerLists = true;
        }
        // A friend of later (an accepted request) replaces what the list held of him.
        std::erase_if(m_Contacts, [&](const tagYixContact& held) { return held.dwUserID == from; });
        m_Contacts.push_back(contact);
        m_bListsChanged = true;
    } else if (kind == "ONLINE" && from != 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        // Only "1" means on-line, any other text off-line. An id that is not among the friends
        // changes nothing.
        for (tagYixContact& contact : m_Contacts) {
            if (contact.dwUserID == from && !contact.bBlack) {
                contact.bOnline = text == "1";
                m_bListsChanged = true;
            }
        }
    } else if (kind == "LISTEND") {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bServerLists = true;
        m_bListsChanged = true;
    } else if (kind == "REQUEST" && from != 0) {
        std::string name = Setting("Names", std::to_string(from).c_str());
        QueueRequest({from, name.empty() ? std::to_string(from) : name, text});
    } else if (kind == "CHAT" && from != 0) {
        // The line is queued before the lobby hears of it. The callback runs without m_lock, so
        // the lobby may call GetList or IsFriend from inside it.
        Queue(from, text);
        notify->OnNewMessage(from, 0);
    } else if (kind == "CLUB" && from != 0) {
        std::string name = Setting("Names", std::to_string(from).c_str());
        if (name.empty()) {
            name = std::to_string(from);
        }
        notify->OnClubMessage(1, name.c_str(), text.c_str(), 0);
    }
    // Kept apart from the chain above because those branches hold m_lock to their end and Queue
    // takes it again; calling Queue inside them would deadlock.
    if (kind == "FRIEND" || kind == "BLACK" || kind == "ONLINE" || kind == "LISTEND") {
        Queue(0, {});
    }
}

// With `from` 0 no line is added and the panel is only asked to sync. The handle is copied under
// the lock and the message posted after it, so the worker does not wait for the panel's thread.
// With no panel, lines stay in m_Lines.
void CYixModuleStandIn::Queue(DWORD from, const std::string& text) {
    HWND panel = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (from != 0) {
            m_Lines.emplace_back(from, text);
        }
        panel = m_hPanel;
    }
    if (panel != nullptr) {
        PostMessage(panel, WM_YIX_SYNC, 0, 0);
    }
}

void CYixModuleStandIn::QueueRequest(const tagYixRequest& request) {
    HWND panel = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_Requests.push_back(request);
        panel = m_hPanel;
    }
    if (panel != nullptr) {
        PostMessage(panel, WM_YIX_SYNC, 0, 0);
    }
}

// Takes everything out under the lock and calls the panel after it, as the panel's send and accept
// callbacks take m_lock through SendLine. The swaps empty the queues, so a line or request is
// handed over once, and a second sync message finds nothing to do.
void CYixModuleStandIn::Sync(CYixFriendPanel& panel) {
    std::vector<tagYixContact> contacts;
    std::vector<std::pair<DWORD, std::string>> lines;
    std::vector<tagYixRequest> requests;
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        changed = m_bListsChanged;
        m_bListsChanged = false;
        contacts = m_Contacts;
        lines.swap(m_Lines);
        requests.swap(m_Requests);
    }
    if (changed) {
        panel.SetContacts(contacts);
    }
    for (const tagYixRequest& request : requests) {
        panel.AddRequest(request);
    }
    for (const auto& [from, text] : lines) {
        panel.AddLine(from, text, false);
    }
}

std::vector<DWORD> CYixModuleStandIn::ListOf(int list) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_bServerLists) {
            std::vector<DWORD> ids;
            for (const tagYixContact& contact : m_Contacts) {
                // Only YIX_LIST_BLACK picks the black entries; any other list value picks the
                // friends.
                if (contact.bBlack == (list == YIX_LIST_BLACK)) {
                    ids.push_back(contact.dwUserID);
                }
            }
            return ids;
        }
    }
    return ParseIds(Setting("Lists", list == YIX_LIST_BLACK ? "Black" : "Friends"));
}

void CYixModuleStandIn::Release() {
    // [Release] DelayMs: a module slow to let go (at most 10 s), for the lobby's limit on it.
    const int delay = std::clamp(std::atoi(Setting("Release", "DelayMs").c_str()), 0, 10000);
    if (delay > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    // The destructor joins the worker, so Release must not be called from a callback: the worker
    // would be waiting for itself. No member may be touched after this line.
    delete this;
}

// Reads the file again at each call; a missing key gives an empty string, and a value is cut at
// 511 characters. It takes no lock, as m_strFolder stays as the constructor set it, so it may be
// called with m_lock held.
std::string CYixModuleStandIn::Setting(const char* section, const char* key) const {
    char value[512]{};
    GetPrivateProfileString(section, key, "", value, sizeof(value), (m_strFolder + "YixModule.ini").c_str());
    return value;
}

// Takes m_lock, so a caller must not hold it. A key is overwritten each time: after two moves only
// the last rectangle is left.
void CYixModuleStandIn::Note(const std::string& key, const std::string& value) {
    const std::string file = NotesFile();
    if (file.empty()) {
        return; // nothing of the player's is written anywhere
    }
    std::lock_guard<std::mutex> guard(m_lock);
    WritePrivateProfileString("Seen", key.c_str(), value.c_str(), file.c_str());
}

BYTE CYixModuleStandIn::Logon(CWnd* hostWindow, IYixModuleNotify* notify, LPCSTR userText, LPCSTR, int, int,
                              int, const tagYixProxyInfo* proxy, int imPassword) {
    const DWORD userID = userText != nullptr ? static_cast<DWORD>(std::strtoul(userText, nullptr, 10)) : 0;
    // One log-on per object: m_thread stays joinable until the destructor joins it, even after a
    // refused log-on, so a second call returns 0.
    if (notify == nullptr || m_thread.joinable()) {
        return 0;
    }
    const HWND host = hostWindow != nullptr ? hostWindow->m_hWnd : nullptr;
    if (host != nullptr) {
        auto panel = std::make_unique<CYixFriendPanel>(
            [this](DWORD to, const std::string& text) {
                std::string line = text;
                // A line break in the typed text becomes a blank, so the text stays one line for
                // the server.
                std::replace(line.begin(), line.end(), '\n', ' ');
                std::replace(line.begin(), line.end(), '\r', ' ');
                SendLine(platform::FormatString("CHAT %u %s", to, line.c_str()));
            },
            [this](DWORD requester) { SendLine(platform::FormatString("ACCEPT %u", requester)); },
            [this](CYixFriendPanel& shown) { Sync(shown); });
        // When the window cannot be made the panel is dropped and the log-on goes on without it;
        // the methods that use m_pPanel test it for null.
        if (panel->Create(host)) {
            m_pPanel = std::move(panel);
            std::lock_guard<std::mutex> guard(m_lock);
            m_hPanel = m_pPanel->Window();
            // The settings' lists show until the server's come.
            for (DWORD id : ParseIds(Setting("Lists", "Friends"))) {
                m_Contacts.push_back({id, Setting("Names", std::to_string(id).c_str()), false, false});
            }
            for (DWORD id : ParseIds(Setting("Lists", "Black"))) {
                m_Contacts.push_back({id, Setting("Names", std::to_string(id).c_str()), false, true});
            }
            for (tagYixContact& contact : m_Contacts) {
                if (contact.strName.empty()) {
                    contact.strName = std::to_string(contact.dwUserID);
                }
            }
            m_bListsChanged = true;
        }
    }
    Note("Logon", std::to_string(userID));
    if (proxy != nullptr) {
        // "%.63s" stops within the 64-byte field even if it has no end mark. The proxy's user name
        // and password are left out of the note.
        Note("Proxy", platform::FormatString("%u,%u,%u,%.63s,%u", proxy->dwUseProxy, proxy->dwProxyType,
                                             proxy->dwProxyPort, proxy->szProxyServer,
                                             static_cast<unsigned>(imPassword)));
    }
    // Set before the thread starts, because Run reads it without a lock.
    m_dwUserID = userID;
    m_thread = std::thread([this, notify] { Run(notify); });
    Queue(0, {});
    return 1;
}

// The worker's whole life. The log-on result comes before any club text or server line, and a
// refusal ends the thread at once.
void CYixModuleStandIn::Run(IYixModuleNotify* notify) {
    const bool refuse = Setting("Logon", "Refuse") == "1";
    notify->OnLogonResult(refuse ? 1 : 0);
    if (refuse) {
        return;
    }
    const std::string line = Setting("Club", "Line");
    if (!line.empty()) {
        notify->OnClubMessage(1, Setting("Club", "Sender").c_str(), line.c_str(), 0);
    }
    const std::string declaration = Setting("Club", "Declaration");
    if (!declaration.empty()) {
        notify->OnClubDeclaration(0, declaration.c_str());
    }
    if (ConnectServer(m_dwUserID)) {
        ReadServer(notify);
    }
    // With no server, or after its connection ended, the thread sleeps here until the destructor.
    // The condition is tested before sleeping, so a stop set earlier is seen.
    std::unique_lock<std::mutex> guard(m_lock);
    m_wake.wait(guard, [this] { return m_bStopping; });
}

void CYixModuleStandIn::SetStatus(const tagYixOwnStatus* status) {
    if (status != nullptr) {
        Note("Status",
             platform::FormatString("%u,%u,%u,%u,%u,%u,%u,%u", status->dwUserID, status->wGloryID,
                                    status->dwGloryScore, status->dwSpecialFlag, status->cbMember,
                                    status->cbMemberClass, status->cbGloryLevel, status->dwGrowValue));
    }
}

// *count is the room on entry and the number filled on return. With ids 7 and 9, room for 5 gives
// 7, 9, 0 and a count of 2; room for 2 gives 7, 9 and a count of 2, with no ending 0. Bad
// arguments leave both untouched.
void CYixModuleStandIn::GetList(DWORD* buffer, int* count, int list) {
    if (buffer == nullptr || count == nullptr || *count <= 0) {
        return;
    }
    const std::vector<DWORD> ids = ListOf(list);
    int filled = 0;
    for (DWORD id : ids) {
        // An id of 0 would read as the end mark, so filling stops there.
        if (filled >= *count || id == 0) {
            break;
        }
        buffer[filled++] = id;
    }
    if (filled < *count) {
        buffer[filled] = 0;
    }
    *count = filled;
}

// Like MoveWindow and OpenChat, this uses m_pPanel without a lock and so belongs on the thread
// that logged on. Without a panel only the note is written.
void CYixModuleStandIn::ShowPendingMessage() {
    Note("Waiting", "1");
    if (m_pPanel != nullptr) {
        m_pPanel->ShowWaiting();
    }
}

void CYixModuleStandIn::MoveWindow(int x, int y, int width, int height) {
    Note("Move", platform::FormatString("%d,%d,%d,%d", x, y, width, height));
    if (m_pPanel != nullptr) {
        m_pPanel->Place(x, y, width, height);
    }
}

void CYixModuleStandIn::AddFriend(DWORD userID, int, LPCSTR note) {
    Note("AddFriend", platform::FormatString("%u,%s", userID, note != nullptr ? note : ""));
    SendLine(platform::FormatString("ADDFRIEND %u %s", userID, note != nullptr ? note : ""));
}

void CYixModuleStandIn::OpenChat(DWORD userID, LPCSTR userName) {
    Note("OpenChat", platform::FormatString("%u,%s", userID, userName != nullptr ? userName : ""));
    if (m_pPanel != nullptr) {
        m_pPanel->OpenConversation(userID, userName != nullptr ? userName : "");
    }
    const std::string line = Setting("Chat", "Line");
    if (!line.empty()) {
        SendLine(platform::FormatString("CHAT %u %s", userID, line.c_str()));
    }
}

// Builds the list anew for each call, so the answer follows the server's changes. Id 0 is refused
// even if the settings list it.
BOOL CYixModuleStandIn::IsFriend(DWORD userID) {
    const std::vector<DWORD> ids = ListOf(YIX_LIST_FRIENDS);
    return userID != 0 && std::find(ids.begin(), ids.end(), userID) != ids.end() ? TRUE : FALSE;
}

void CYixModuleStandIn::SendClubMessage(LPCSTR text) {
    if (text == nullptr) {
        return;
    }
    std::string line = text;
    // One line on the wire: a line break inside would be a second order to the server.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    Note("Club", line);
    SendLine("CLUB " + line);
}

void CYixModuleStandIn::Refresh() {
    Note("Refresh", std::to_string(m_dwUserID));
    Queue(0, {}); // the friend window shows the lists again
}

void CYixModuleStandIn::SetClubID(DWORD clubID) {
    Note("ClubID", std::to_string(clubID));
}

void CYixModuleStandIn::OnRoomChanged(int code, LPCSTR kindName, DWORD kindID, LPCSTR roomName,
                                      DWORD serverID) {
    // Any code other than YIX_ROOM_ENTERED is noted as leaving.
    Note(code == YIX_ROOM_ENTERED ? "RoomEntered" : "RoomLeft",
         platform::FormatString("%s,%u,%s,%u", kindName != nullptr ? kindName : "", kindID,
                                roomName != nullptr ? roomName : "", serverID));
}

// The stand-in notes the Enter keys its host hands it; one in the box of a conversation sends the
// line.
extern "C" BOOL DllPreTranslateMessage(MSG* message) {
    if (message == nullptr || message->message != WM_KEYDOWN || message->wParam != VK_RETURN) {
        return FALSE;
    }
    if (const std::string file = NotesFile(); !file.empty()) {
        WritePrivateProfileString("Seen", "Enter", "1", file.c_str());
    }
    char kind[32]{};
    const HWND panel = message->hwnd != nullptr ? GetParent(message->hwnd) : nullptr;
    // The control id alone could belong to a box in some other window, so the parent's class is
    // checked too. The Enter then acts as a click on the send button, and TRUE tells the host that
    // the key is used up.
    if (panel != nullptr && GetDlgCtrlID(message->hwnd) == IDC_YIX_INPUT &&
        GetClassName(panel, kind, sizeof kind) != 0 && std::string(kind) == YIX_PANEL_CLASS) {
        PostMessage(panel, WM_COMMAND, MAKEWPARAM(IDC_YIX_SEND, BN_CLICKED), 0);
        return TRUE;
    }
    return FALSE;
}

// The caller ends the object with Release; the interface's protected destructor rules out a plain
// delete.
extern "C" IYixModuleCtrl* CreateYixModuleCtrl() {
    return new CYixModuleStandIn();
}

// A lobby process that holds one room, created as the control bar creates it, for the end-to-end
// tests: the room connects to a room server, and the orders below sit it down, stand it up and close
// it; its frames are the real frame program of the program folder.
//   room_test_lobby PROGRAM_FOLDER DATA_FOLDER PORT USER_ID [x11] [props] [im]
//   [socks5=HOST:PORT:USER:PASSWORD]
// With "x11" the windows show on $DISPLAY (a person's look at the room); else they stay headless.
// With "props" the props client of the program folder is loaded as the lobby loads it at log-on,
// and its bar shows in the room's prop strip. With "im" the instant-messaging module of the program
// folder runs on the control bar's thread as after a log-on (the bar itself stays hidden), and is
// up before the room connects (at most 15 s are waited for it). With
// "socks5=..." the room connects through that proxy.
// Reports on standard output, one a line:
//   channel NAME            the room's channel was made
//   state N                 the room's state changed
//   own STATUS TABLE CHAIR  the own user's seat changed
//   frame PID | frame -     a frame process runs, or none
//   box TEXT                a message box (GBK), answered with its default button
//   added | closed          the room was added to its owner's tabs, or closed
//   im                      the instant-messaging module runs
//   table T of N U...       the users on table T's chairs in the room's table view ("-" free)
// Orders on standard input: "sit TABLE CHAIR" (a click on the chair), "table T", "stand", "close",
// "answer yes|no" (for the boxes that follow), "say TEXT" (typed into the chat and sent; GBK),
// "sayto USER_ID TEXT" (a private line), "rows N" (reports "rows ID..." of the first N rows of the
// shown user list, 0 for a placeholder), "page" (reports "page N", the user lists' page), "chat"
// (reports "line TEXT" for each line the chat shows, then "lines N"),
// "input" (reports "input TEXT", the chat input's text in UTF-8), "clear" (empties the chat input),
// "ink RRGGBB" (reports "ink N": the pixels of about that colour in the chat view), "target" (reports
// "target N TEXT": the user index typed lines go to, -1 everybody, and the channel choice's text),
// "tab" (reports "tab N CLUB": the channel tab and whether the club channel is chosen), "found"
// (reports "found NAME ROWS VISIBLE" of the player search's result window),
// "window" (reports "window HWND", the room window's handle in decimal, for window data),
// "command ID" (the talk bar's menu command, as its display menu gives it; reports "blocks P T V",
// its block-public, block-to-me and block-private flags after it), "card" (reports "card SHOWN
// USER_ID LEFT TOP ITEM" of the room's user card and its bar), "cardrect" (reports "cardrect LEFT TOP
// RIGHT BOTTOM", the card's window), "face" (reports "face N", the face
// its own profile page holds), "glory" (reports "glory SHOWN RIGHT TOP TITLE" of the glory pop-up),
// "friend" (reports "friend SHOWN USER_ID LEFT TOP RIGHT BOTTOM" of the friend request opened for a
// frame), "friendok NOTE" (the note typed into that request and OK pressed), "private USER_ID" (the
// user menu's "发送私聊信息..." for him; reports "private SHOWN FOCUSED TITLE" of the private chat
// window it opens), "privsay TEXT" (typed into the shown private chat window and 发送 pressed),
// "privlines" (reports "pline TEXT" for each line that window shows, then "plines N"), "saved"
// (reports "saved TEXT" for each private line kept in the user data folder, then "saveds N"),
// "savemsgs 0|1" (the room's options dialog opened on its message page, the box "自动保存私聊消息"
// clicked where it is not as asked, then 修改; reports "savemsgs PRESSED SAVE": whether the dialog
// came up and was pressed, and the option after it), "quit".

#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/GlobalFindResult.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/DlgUserInfo.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomUserMenu.h"
#include "lobby/room/UserItem.h"
#include "lobby/services/DlgAddFriend.h"
#include "lobby/services/DlgGloryShow.h"
#include "lobby/services/DlgRoomOptions.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/MenuApi.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/WinThread.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"
#include "tests/lobby/room/LoopbackServerItem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class CReportingOwner : public IRoomOwner {
public:
    BOOL AddRoom(CRoomFormView*) override {
        Report("added");
        return TRUE;
    }
    BOOL CloseRoom(CRoomFormView* room) override {
        Report("closed");
        return room->CloseRoom();
    }
    BOOL ActivateRoom(DWORD) override { return TRUE; }
    BOOL NavigatePlaceWeb(LPCSTR url, int, int) override {
        Report(std::string("web ") + url);
        return TRUE;
    }
    tagLogonProxy GetProxy() override { return m_Proxy; }
    void OnUpdateNotice(const tagUpdateNotice& notice) override { Report("update " + notice.strAddress); }
    void ReenterKind(DWORD kind) override { Report("reenter " + std::to_string(kind)); }

    tagLogonProxy m_Proxy;
};

CReportingOwner g_Owner;
int g_nAnswer = 0; // 0: the box's default button

// "savemsgs": the box the options dialog's message page keeps the option in, and what is wanted.
int g_nSaveWanted = 0;
bool g_bSavePressed = false;

BOOL CALLBACK FindSaveBox(HWND child, LPARAM found) {
    char text[64] = {};
    GetWindowText(child, text, sizeof(text));
    if (std::strcmp(text, "自动保存私聊消息") != 0) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// Once the options dialog shows its message page: the box clicked when it is not as wanted, then 修改.
void CALLBACK PressSaveMessages(HWND, UINT, UINT_PTR, DWORD) {
    const HWND dialog = FindWindow(nullptr, "系统设置");
    HWND box = nullptr;
    if (g_bSavePressed || dialog == nullptr || !IsWindowVisible(dialog)) {
        return;
    }
    EnumChildWindows(dialog, FindSaveBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr || !IsWindowVisible(box)) {
        return;
    }
    g_bSavePressed = true;
    if ((SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != (g_nSaveWanted != 0)) {
        SendMessage(box, BM_CLICK, 0, 0);
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

std::string FolderOf(const char* linuxPath) {
    return platform::ToWindowsPath(linuxPath) + "\\";
}

// The chat view's lines as it saves them (into the user data folder's chat history).
void ReportChat(CRoomFormView& room) {
    IChatView* view = room.GetTalkBar().GetChatView();
    int count = 0;
    if (view != nullptr) {
        view->SaveToFile(0);
        std::ifstream saved(
            platform::ResolvePath(platform::UserDataFolder() + "\\ChatHistory\\ChatView.txt"));
        for (std::string text; std::getline(saved, text); ++count) {
            Report("line " + text);
        }
    }
    Report("lines " + std::to_string(count));
}

// The private chat window shown now, its box and its conversation.
struct PrivateChat {
    HWND window = nullptr;
    HWND input = nullptr;
    HWND view = nullptr;
};
constexpr int kPrivateInput = 201; // the chat component's ids
constexpr int kPrivateSend = 202;

PrivateChat ShownPrivateChat() {
    PrivateChat chat;
    for (HWND window = ::FindWindow("KorrinPrivateChat", nullptr); window != nullptr;
         window = ::FindWindowEx(nullptr, window, "KorrinPrivateChat", nullptr)) {
        if (::IsWindowVisible(window)) {
            chat.window = window;
            chat.input = ::GetDlgItem(window, kPrivateInput);
            chat.view = ::FindWindowEx(window, nullptr, "KorrinChatView", nullptr);
            break;
        }
    }
    return chat;
}

void ReportLines(const std::string& text, const std::string& each, const std::string& count) {
    std::istringstream lines(text);
    int counted = 0;
    for (std::string line; std::getline(lines, line); ++counted) {
        Report(each + " " + line);
    }
    Report(count + " " + std::to_string(counted));
}

// The pixels of about a colour the chat view shows now.
int CountChatInk(CRoomFormView& room, COLORREF colour) {
    HWND host = ::GetDlgItem(room.GetTalkBar().m_hWnd, IDC_TALK_CHAT_HOST);
    HWND view = host != nullptr ? ::GetWindow(host, GW_CHILD) : nullptr;
    if (view == nullptr) {
        return 0;
    }
    UpdateWindow(view);
    RECT client{};
    GetClientRect(view, &client);
    HDC dc = GetDC(view);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            // Text is drawn smoothed: what lies near the colour counts.
            const COLORREF pixel = GetPixel(dc, x, y);
            const int distance = std::abs(GetRValue(pixel) - GetRValue(colour)) +
                                 std::abs(GetGValue(pixel) - GetGValue(colour)) +
                                 std::abs(GetBValue(pixel) - GetBValue(colour));
            count += pixel != CLR_INVALID && distance <= 60 ? 1 : 0;
        }
    }
    ReleaseDC(view, dc);
    return count;
}

void Order(CRoomFormView& room, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    ISocketLine* link = room.GetContext().pLink;
    if (verb == "window") {
        Report("window " + std::to_string(reinterpret_cast<UINT_PTR>(room.GetSafeHwnd())));
    } else if (verb == "sit") {
        int table = 0, chair = 0;
        words >> table >> chair;
        // As a click on the chair: the seat logic checks the rules and sends the request.
        room.GetTables().GetSeatLogic().OnChairClick(static_cast<WORD>(table), static_cast<BYTE>(chair),
                                                     FALSE);
    } else if (verb == "table") {
        int table = 0;
        words >> table;
        CTableFrameView& tables = room.GetTables().GetTableFrame();
        std::string users =
            "table " + std::to_string(table) + " of " + std::to_string(tables.GetTableCount());
        for (BYTE chair = 0; chair < tables.GetChairCount(); ++chair) {
            const CUserItem* user = tables.GetChairUser(static_cast<WORD>(table), chair);
            users += " " + (user != nullptr ? std::to_string(user->m_dwUserID) : std::string("-"));
        }
        Report(users);
    } else if (verb == "stand") {
        link->SendCommandOnly(GR_MAIN_USER, GR_SUB_STAND_UP, 0);
    } else if (verb == "close") {
        g_Owner.CloseRoom(&room);
    } else if (verb == "say") {
        const std::size_t text = line.find(' ');
        room.GetTalkBar().GetInputWindow()->SetWindowText(
            text == std::string::npos ? "" : line.c_str() + text + 1);
        room.GetChat().SendChatMessage();
    } else if (verb == "sayto") {
        unsigned long userID = 0;
        words >> userID;
        std::string text;
        std::getline(words, text);
        const CUserItem* user = room.GetUserManage().FindUserById(static_cast<DWORD>(userID));
        room.GetTalkBar().SetPrivateTarget(user != nullptr ? user->m_wUserIndex : -1);
        room.GetTalkBar().GetInputWindow()->SetWindowText(text.c_str());
        room.GetChat().SendChatMessage();
        room.GetTalkBar().SetPrivateTarget(-1);
    } else if (verb == "rows") {
        int count = 0;
        words >> count;
        CDlgUserList& lists = room.GetUserList();
        const CRoomUserListCtrl* list = lists.GetCurrentList();
        std::string rows = "rows";
        for (int row = 0; row < count && row < list->GetItemCount(); ++row) {
            const CUserItem* user = list->GetUserAt(row);
            rows += " " + std::to_string(user != nullptr ? user->m_dwUserID : 0);
        }
        Report(rows);
    } else if (verb == "scroll") {
        // The shown list's first row in view, and its skinned vertical bar on the screen: its
        // rectangle, arrow length and thumb.
        CDlgUserList& lists = room.GetUserList();
        CRoomUserListCtrl* list = lists.GetCurrentList();
        CSkinScrollBar& bar = lists.ScrollWindowOf(*list).GetScrollBar(SB_VERT);
        RECT rect{};
        bar.GetWindowRect(&rect);
        const platform::user::ScrollLayout layout = bar.GetLayout();
        Report("scroll " + std::to_string(list->GetTopIndex()) + " " + std::to_string(bar.IsWindowVisible()) +
               " " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
               std::to_string(rect.right) + " " + std::to_string(rect.bottom) + " " +
               std::to_string(layout.arrow) + " " + std::to_string(layout.thumbStart) + " " +
               std::to_string(layout.thumbLength));
    } else if (verb == "page") {
        Report("page " + std::to_string(room.GetUserList().GetShownPage()));
    } else if (verb == "chat") {
        ReportChat(room);
    } else if (verb == "input") {
        char text[1024] = "";
        room.GetTalkBar().GetInputWindow()->GetWindowText(text, sizeof(text));
        Report("input " + platform::GbkToUtf8(text));
    } else if (verb == "clear") {
        room.GetTalkBar().GetInputWindow()->SetWindowText("");
    } else if (verb == "ink") {
        std::string hex;
        words >> hex;
        const unsigned long rgb = std::stoul(hex, nullptr, 16);
        Report("ink " +
               std::to_string(CountChatInk(room, RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF))));
    } else if (verb == "target") {
        CDlgTalkBar& bar = room.GetTalkBar();
        char text[64]{};
        bar.GetDlgItemText(IDC_TALK_CHANNEL, text, sizeof text);
        Report("target " +
               std::to_string(bar.GetPrivateTarget() == -1 ? -1 : bar.GetPrivateTarget() & 0xFFFF) + " " +
               text);
    } else if (verb == "command") {
        UINT id = 0;
        words >> id;
        CDlgTalkBar& bar = room.GetTalkBar();
        bar.SendMessage(WM_COMMAND, id, 0);
        Report("blocks " + std::to_string(bar.IsBlockPublic()) + " " + std::to_string(bar.IsBlockToMe()) +
               " " + std::to_string(bar.IsBlockPrivate()));
    } else if (verb == "tab") {
        CDlgTalkBar& bar = room.GetTalkBar();
        Report("tab " + std::to_string(bar.GetChannelTab()) + " " + std::to_string(bar.IsClubChannel()));
    } else if (verb == "found") {
        CGlobalFindResult& found = GlobalFindResult();
        char name[64]{};
        if (found.GetSafeHwnd() != nullptr) {
            found.GetDlgItemText(IDC_FIND_RESULT_NAME, name, sizeof name);
        }
        Report(std::string("found ") + (name[0] != 0 ? name : "-") + " " +
               std::to_string(found.GetRoomCount()) + " " +
               std::to_string(found.GetSafeHwnd() != nullptr && found.IsWindowVisible()));
    } else if (verb == "card") {
        CDlgUserInfo* card = room.GetUserCommands().GetUserInfoCard();
        const bool shown = card != nullptr && card->GetSafeHwnd() != nullptr && card->IsWindowVisible();
        RECT rect{};
        if (shown) {
            card->GetWindowRect(&rect);
        }
        Report("card " + std::to_string(shown) + " " +
               (shown ? std::to_string(card->GetUser().m_dwUserID) + " " + std::to_string(rect.left) + " " +
                            std::to_string(rect.top) + " " + std::to_string(card->GetBar().GetCurrent())
                      : std::string("- - - -")));
    } else if (verb == "showusers") {
        // As the options dialog's room page: the users who come and go are told in the chat.
        g_RoomOptions.bShowUserMessage = TRUE;
    } else if (verb == "cardrect") {
        CDlgUserInfo* card = room.GetUserCommands().GetUserInfoCard();
        RECT rect{};
        if (card != nullptr && card->GetSafeHwnd() != nullptr) {
            card->GetWindowRect(&rect);
        }
        Report("cardrect " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
               std::to_string(rect.right) + " " + std::to_string(rect.bottom));
    } else if (verb == "face") {
        CDlgUserInfo* card = room.GetUserCommands().GetUserInfoCard();
        Report("face " +
               (card != nullptr ? std::to_string(card->GetModifyPage().GetChosenFace()) : std::string("-")));
    } else if (verb == "glory") {
        CDlgGloryShow& popup = CDlgGloryShow::Instance();
        RECT rect{};
        if (popup.IsVisible()) {
            popup.GetWindowRect(&rect);
        }
        Report("glory " + std::to_string(popup.IsVisible()) + " " + std::to_string(rect.right) + " " +
               std::to_string(rect.top) + " " + popup.GetTitle());
    } else if (verb == "friend") {
        CDlgAddFriend& request = CDlgAddFriend::ForGameFrames();
        const bool shown = request.GetSafeHwnd() != nullptr && request.IsWindowVisible();
        RECT rect{};
        if (shown) {
            request.GetWindowRect(&rect);
        }
        Report("friend " + std::to_string(shown) + " " +
               (shown ? std::to_string(request.GetFriendID()) + " " + std::to_string(rect.left) + " " +
                            std::to_string(rect.top) + " " + std::to_string(rect.right) + " " +
                            std::to_string(rect.bottom)
                      : std::string("- - - - -")));
    } else if (verb == "friendok") {
        std::string note;
        std::getline(words >> std::ws, note);
        CDlgAddFriend& request = CDlgAddFriend::ForGameFrames();
        if (request.GetSafeHwnd() != nullptr) {
            request.SetDlgItemText(IDC_ADD_FRIEND_NOTE, note.c_str());
            request.SendMessage(WM_COMMAND, IDOK, 0);
        }
    } else if (verb == "private") {
        unsigned long userID = 0;
        words >> userID;
        // The user menu as a person opens it on his row, and its first item chosen.
        const platform::MenuResponder previous =
            platform::SetMenuResponder([](const platform::MenuRequest&) { return IDM_SEND_PRIVATE; });
        room.GetUserCommands().ShowUserMenuById(static_cast<DWORD>(userID), 0, 10, 10);
        platform::SetMenuResponder(previous);
        // The chosen command arrives posted; the orders that follow wait (they are past WM_APP).
        MSG message;
        while (::PeekMessage(&message, nullptr, 0, WM_APP, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessage(&message);
        }
        const PrivateChat chat = ShownPrivateChat();
        char title[128]{};
        if (chat.window != nullptr) {
            ::GetWindowText(chat.window, title, sizeof title);
        }
        Report("private " + std::to_string(chat.window != nullptr) + " " +
               std::to_string(chat.input != nullptr && ::GetFocus() == chat.input) + " " + title);
    } else if (verb == "privsay") {
        const PrivateChat chat = ShownPrivateChat();
        const std::size_t text = line.find(' ');
        if (chat.input != nullptr) {
            ::SetWindowText(chat.input, text == std::string::npos ? "" : line.c_str() + text + 1);
            ::SendMessage(chat.window, WM_COMMAND, MAKEWPARAM(kPrivateSend, BN_CLICKED),
                          reinterpret_cast<LPARAM>(::GetDlgItem(chat.window, kPrivateSend)));
        }
    } else if (verb == "privlines") {
        const PrivateChat chat = ShownPrivateChat();
        std::string text;
        if (chat.view != nullptr) {
            text.resize(static_cast<std::size_t>(::GetWindowTextLength(chat.view)) + 1);
            text.resize(static_cast<std::size_t>(
                ::GetWindowText(chat.view, text.data(), static_cast<int>(text.size()))));
        }
        ReportLines(text, "pline", "plines");
    } else if (verb == "saved") {
        std::string text;
        platform::ReadWholeFile(
            platform::ResolvePath(platform::UserDataFolder() + "\\ChatHistory\\PrivateChat.txt"), text);
        ReportLines(text, "saved", "saveds");
    } else if (verb == "savemsgs") {
        int save = 0;
        words >> save;
        g_nSaveWanted = save;
        g_bSavePressed = false;
        // The person's clicks come from a timer of this thread while the dialog runs modally.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, PressSaveMessages);
        room.ShowRoomOptions(IDM_OPTIONS_MESSAGE);
        KillTimer(nullptr, timer);
        Report("savemsgs " + std::to_string(g_bSavePressed ? 1 : 0) + " " +
               std::to_string(g_RoomOptions.bSaveShortMessage ? 1 : 0));
    } else if (verb == "answer") {
        std::string answer;
        words >> answer;
        g_nAnswer = answer == "yes" ? IDYES : IDNO;
    }
}

// An order line from standard input, posted to the loop's thread (lParam: a new std::string, null at
// the end of the input).
constexpr UINT WM_ORDER = WM_APP + 1;

void ReadOrders(DWORD loopThread) {
    std::string pending;
    char chunk[1024];
    for (ssize_t got; (got = read(0, chunk, sizeof(chunk))) > 0;) {
        pending.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            PostThreadMessage(loopThread, WM_ORDER, 0,
                              reinterpret_cast<LPARAM>(new std::string(pending, 0, end)));
        }
    }
    PostThreadMessage(loopThread, WM_ORDER, 0, 0);
}

// What changed since the last look, one report each.
class CWatch {
public:
    void Look(CRoomFormView* room) {
        if (!CRoomFormView::IsValidRoom(room)) {
            return;
        }
        if (room->GetState() != m_lState) {
            m_lState = room->GetState();
            Report("state " + std::to_string(m_lState));
        }
        if (const CUserItem* own = room->GetContext().pOwnUser) {
            const std::string seat = std::to_string(own->m_cbStatus) + " " + std::to_string(own->m_wTableID) +
                                     " " + std::to_string(own->m_cbChairID);
            if (seat != m_strSeat) {
                m_strSeat = seat;
                Report("own " + seat);
            }
        }
        const DWORD frame = room->GetFrameLink().GetFrameProcess().IsRunning()
                                ? room->GetFrameLink().GetFrameProcess().GetProcessId()
                                : 0;
        if (frame != m_dwFrame) {
            m_dwFrame = frame;
            Report(frame != 0 ? "frame " + std::to_string(frame) : "frame -");
        }
    }

private:
    LONG m_lState = 0;
    std::string m_strSeat;
    DWORD m_dwFrame = 0;
};

// The control bar of a lobby logged on, hidden, for its instant-messaging thread.
struct CHiddenControlBar {
    CHiddenControlBar() {
        host.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1024, 64, nullptr, nullptr);
        navigation.Create(&host);
        bar.CreateBar(&host, &navigation);
        g_pRoomOwner = &g_Owner; // the rooms stay the test's
        bar.StartYixThread();
    }
    ~CHiddenControlBar() {
        bar.StopYixThread();
        bar.DestroyWindow();
        navigation.DestroyWindow();
        host.DestroyWindow();
    }
    CWnd host;
    CNavigationDlg navigation;
    CDlgControlBar bar;
};

bool HasOption(int argc, char** argv, const char* option) {
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            return true;
        }
    }
    return false;
}

// "socks5=HOST:PORT:USER:PASSWORD": the proxy the lobby's log-on settings would give the room.
tagLogonProxy ProxyOption(int argc, char** argv) {
    tagLogonProxy proxy;
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        if (option.rfind("socks5=", 0) != 0) {
            continue;
        }
        std::istringstream fields(option.substr(7));
        std::string port;
        std::getline(fields, proxy.strHost, ':');
        std::getline(fields, port, ':');
        std::getline(fields, proxy.strUserName, ':');
        std::getline(fields, proxy.strPassword);
        proxy.nProxyType = 5;
        proxy.wPort = static_cast<WORD>(std::stoi(port));
    }
    return proxy;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: room_test_lobby PROGRAM_FOLDER DATA_FOLDER PORT USER_ID [x11] [props] [im]\n",
                   stderr);
        return 2;
    }
    platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, FolderOf(argv[1]));
    platform::CopyGbk(g_GlobalSettings.m_szDataFolder, FolderOf(argv[2]));
    // The service options of the data folder, as the lobby reads them (glory texts, page addresses).
    g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
    g_GlobalSettings.m_LogonUser.dwUserID = static_cast<DWORD>(std::stoul(argv[4]));
    std::strcpy(g_GlobalSettings.m_LogonUser.szLogonKey, "secret");
    g_pRoomOwner = &g_Owner;
    g_Owner.m_Proxy = ProxyOption(argc, argv);
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest& box) {
        Report("box " + box.text);
        return g_nAnswer != 0 ? g_nAnswer : platform::MessageBoxDefaultButton(box.flags);
    });
    // A person's look needs what the lobby app sets up for its rooms: the skin and the faces.
    CLogoResourceHelper logo;
    if (HasOption(argc, argv, "x11")) {
        platform::display::InstallPresenter();
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder, FolderOf(argv[1]) + "Skin\\Default");
        logo.Create();
    }
    CSettingsComponents components;
    if (HasOption(argc, argv, "props")) {
        g_GlobalSettings.SetComponents(&components);
        g_GlobalSettings.InitPropsClient();
    }
    if (!CSocketLine::StartSockets()) {
        return 1;
    }
    std::unique_ptr<CHiddenControlBar> controlBar;
    if (HasOption(argc, argv, "im")) {
        controlBar = std::make_unique<CHiddenControlBar>();
        // The module hears of the rooms entered: it runs before the room starts.
        const DWORD start = GetTickCount();
        while (controlBar->bar.GetYixModule() == nullptr && GetTickCount() - start < 15000) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
            }
            Sleep(10);
        }
    }
    CWnd page;
    page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr);
    CTreeServer server(test::room::LoopbackServerItem(std::stoi(argv[3])), 0, 0);
    auto room = std::make_unique<CRoomFormView>(&server, "Tictac");
    room->SetGameVersion(1, 2);
    if (!room->CreateRoom(&page)) {
        Report("state -");
        return 1;
    }
    room->MoveWindow(0, 0, 1024, 700);
    room->ShowWindow(SW_SHOW);

    // Standard input is read on a thread of its own, which posts each order to this thread, so that
    // the loop sleeps in GetMessage until a message or an order comes (the relay benchmark times the
    // room through this loop).
    const DWORD loopThread = GetCurrentThreadId();
    std::thread(ReadOrders, loopThread).detach();
    // A look at least every 100 ms, for what changes without a message (a frame process that ended).
    SetTimer(nullptr, 0, 100, nullptr);
    CWatch watch;
    bool channelReported = false;
    bool imReported = false;
    for (MSG msg; GetMessage(&msg, nullptr, 0, 0) > 0;) {
        if (msg.hwnd == nullptr && msg.message == WM_ORDER) {
            const std::unique_ptr<std::string> order(reinterpret_cast<std::string*>(msg.lParam));
            if (order == nullptr || *order == "quit") {
                break;
            }
            Order(*room, *order);
        } else if (!AfxPreTranslateMessage(&msg)) {
            // As the lobby's own loop: the windows see keys first (Enter sends the chat line), and
            // typed keys become characters.
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (!imReported && controlBar && controlBar->bar.GetYixModule() != nullptr) {
            imReported = true;
            Report("im");
        }
        if (!channelReported && room->GetFrameLink().GetChannelName()[0] != 0) {
            channelReported = true;
            Report(std::string("channel ") + room->GetFrameLink().GetChannelName());
        }
        // Every message is looked after, so that no passing state goes unreported.
        watch.Look(room.get());
    }
    room.reset();
    controlBar.reset();
    page.DestroyWindow();
    // The lobby's one-per-process windows end here, as at the lobby's own end (CTessivoApp::ExitInstance):
    // past main their controls could no longer be reached to free their state.
    if (GlobalFindResult().GetSafeHwnd() != nullptr) {
        GlobalFindResult().DestroyWindow();
    }
    if (CDlgGloryShow::Instance().GetSafeHwnd() != nullptr) {
        CDlgGloryShow::Instance().DestroyWindow();
    }
    components.ReleaseComponents();
    g_GlobalSettings.SetComponents(nullptr);
    return 0;
}

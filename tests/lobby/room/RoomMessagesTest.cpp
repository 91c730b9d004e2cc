// Every message a game server sends a room, walked through the real room window against the test
// room server on loopback: the box it shows and its answer, the chat line, the record that goes
// back, what the room's owner is asked, the channel command to the frame of the own table (a
// stand-in frame, FrameRequestPeer.cpp, started by the room in the frame program's place), and the
// room's state; and the frame's commands that the room acts on.

#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/DlgVCode.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/DlgInvite.h"
#include "lobby/room/DlgTablePass.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgFirendManage.h"
#include "lobby/services/DlgGlobalMessage.h"
#include "lobby/services/DlgMessage.h"
#include "lobby/services/DlgMsgBox.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/user/WindowTree.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/room/RoomWindowFixture.h"
#include "tests/platform/ipc/IpcHex.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Loopback.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using test::link::PumpUntil;

constexpr char kMicrosocks[] = "/usr/bin/microsocks";
constexpr BYTE kKeepAlive = 100;
// The page control inside a window of the web-window component.
constexpr int kWebWindowPage = 1059;

// A number as the wire carries it: little-endian, `bytes` wide, in hexadecimal.
std::string Le(std::uint64_t value, int bytes) {
    std::string hex;
    char two[3];
    for (int i = 0; i < bytes; ++i) {
        std::snprintf(two, sizeof(two), "%02x", static_cast<unsigned>((value >> (8 * i)) & 0xFF));
        hex += two;
    }
    return hex;
}

// A text in hexadecimal, in a field of `size` bytes (0: as long as the text).
std::string Text(const std::string& text, std::size_t size = 0) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.resize(std::max(size, size == 0 ? bytes.size() : size), 0);
    return test::ipc::Hex(bytes);
}

std::string Repeat(const std::string& hex, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += hex;
    }
    return out;
}

// The lobby's main window as far as rooms go: it deletes a closed room when the room's window has
// gone, as the real one does, and counts the boss keys it is sent.
class CMainWindowProbe : public CWnd {
public:
    explicit CMainWindowProbe(std::unique_ptr<CRoomFormView>& room) : m_Room(room) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ROOM_DELETE && reinterpret_cast<CRoomFormView*>(wParam) == m_Room.get()) {
            m_Room.reset();
            ++m_nDeleted;
            return 0;
        }
        if (message == WM_HOTKEY) {
            ++m_nHotKeys;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::unique_ptr<CRoomFormView>& m_Room;
    int m_nDeleted = 0;
    int m_nHotKeys = 0;
};

class RoomMessagesTest : public test::room::RoomWindowFixture {
protected:
    void SetUp() override {
        RoomWindowFixture::SetUp();
        UseChatComponent();
        // The web-window component, for the server's pages; the lobby's notice toast.
        std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/Vistal.so",
                                        m_Folders.Linux("program/Vistal.so"));
        g_GlobalSettings.SetNoticeToast(&m_Toast);
        // The stand-in frame in the frame program's place: its orders through a pipe (opened for
        // reading and writing, so that this side never blocks), its reports into a file.
        std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/frame_request_peer",
                                        m_Folders.Linux("program/frame"));
        const std::string orders = m_Folders.Linux("orders");
        ASSERT_EQ(::mkfifo(orders.c_str(), 0600), 0);
        m_nOrders = ::open(orders.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(m_nOrders, 0);
        ::setenv("FRAME_PEER_ORDERS", orders.c_str(), 1);
        ::setenv("FRAME_PEER_REPORTS", m_Folders.Linux("reports").c_str(), 1);
    }

    // Takes a seat at an empty table of the room: the room starts its frame for it.
    void SitWithFrame(WORD table, BYTE chair) {
        m_pRoom->GetTables().GetSeatLogic().OnChairClick(table, chair, FALSE);
        ASSERT_TRUE(PumpUntil([&] { return FrameGot(IPC_CMD_USER_LIST_END) > 0; }, 30000))
            << "the frame was sent the table";
    }
    // The frame's reports: how many commands of that id the room sent it whose payload begins so.
    int FrameGot(BYTE command, const std::string& prefix = "") {
        std::ifstream reports(m_Folders.Linux("reports"));
        const std::string head = "data " + std::to_string(command) + " " + prefix;
        int count = 0;
        for (std::string line; std::getline(reports, line);) {
            count += line.rfind(head, 0) == 0 ? 1 : 0;
        }
        return count;
    }
    // The payload of the last command of that id whose payload begins so, in hexadecimal; "" for none.
    std::string FrameLine(BYTE command, const std::string& prefix) {
        std::ifstream reports(m_Folders.Linux("reports"));
        const std::string head = "data " + std::to_string(command) + " ";
        std::string found;
        for (std::string line; std::getline(reports, line);) {
            if (line.rfind(head + prefix, 0) == 0) {
                found = line.substr(head.size());
            }
        }
        return found;
    }
    // One command from the frame; true once the room has read it (the keep-alive sent after it came
    // back, and the room reads the channel in order).
    bool FromFrame(BYTE command, const std::string& hex) {
        const std::string marker = Le(static_cast<std::uint64_t>(++m_nMarker) << 8 | 0xAA, 4);
        const std::string orders = "send " + std::to_string(command) + " " + hex + "\nsend " +
                                   std::to_string(kKeepAlive) + " " + marker + "\n";
        if (::write(m_nOrders, orders.data(), orders.size()) != static_cast<ssize_t>(orders.size())) {
            return false;
        }
        return PumpUntil([&] { return FrameGot(kKeepAlive, marker) == 1; }, 10000);
    }
    // The chat shows a line holding both texts.
    bool ChatLineWith(const std::string& first, const std::string& second) {
        for (const std::string& line : ChatLines()) {
            if (line.find(first) != std::string::npos && line.find(second) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // A box of the room's server-driven kind, shown with that text.
    static bool ServerBoxShown(const std::string& text) {
        struct Search {
            const std::string& text;
            bool found = false;
        } search{text};
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(param);
                char shown[256]{};
                if (HWND item = GetDlgItem(window, IDC_MSGBOX_TEXT);
                    item != nullptr && IsWindowVisible(window)) {
                    GetWindowText(item, shown, sizeof(shown));
                    s.found = s.found || s.text == shown;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // A chat line of the server's that tells the messages before it were handled.
    int m_nChatMarker = 0;
    std::string ChatMarker() { return "标记" + std::to_string(++m_nChatMarker); }
    static std::string MarkerOrder(const std::string& marker) { return "short 18 03" + Text(marker); }

    void Enter(const std::vector<std::string>& args = {"--users", "20", "--tables", "10"}) {
        Open(args);
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
        ASSERT_NE(m_pRoom->GetTalkBar().GetChatView(), nullptr);
    }

    // The chat's lines as the view saves them.
    std::vector<std::string> ChatLines() {
        std::vector<std::string> lines;
        IChatView* view = m_pRoom->GetTalkBar().GetChatView();
        if (view == nullptr) {
            return lines;
        }
        view->SaveToFile(0);
        std::ifstream saved(
            platform::ResolvePath(platform::UserDataFolder() + "\\ChatHistory\\ChatView.txt"));
        for (std::string line; std::getline(saved, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // The user's row of the room's user list shows that text in one of its columns.
    bool RowShows(const CUserItem& user, const std::string& text) {
        CRoomUserListCtrl& list = m_pRoom->GetUserList().OnlineList();
        const int row = list.FindUser(&user);
        for (int column = 0; row >= 0 && column < 20; ++column) {
            if (list.GetItemText(row, column) == text.c_str()) {
                return true;
            }
        }
        return false;
    }
    // Clicks along the chat's line that shows that text, as the view lays it out, until the room's
    // owner is asked for a page: the pages asked for.
    std::vector<std::string> ClickAlongChatLine(const std::string& text) {
        struct Search {
            const std::string& text;
            HWND view = nullptr;
        } search{text};
        EnumChildWindows(
            m_pRoom->GetSafeHwnd(),
            [](HWND window, LPARAM param) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(param);
                char shown[8192]{};
                GetWindowText(window, shown, sizeof(shown));
                if (std::string(shown).find(s.text) != std::string::npos) {
                    s.view = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        const std::vector<std::string> lines = ChatLines();
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        });
        m_Owner.m_Pages.clear();
        if (search.view == nullptr || line == lines.end()) {
            return {};
        }
        // The newest line at the bottom, each line 16 pixels high; the links are where it painted.
        InvalidateRect(search.view, nullptr, FALSE);
        UpdateWindow(search.view);
        RECT client{};
        GetClientRect(search.view, &client);
        const int y = client.bottom - 8 - 16 * static_cast<int>(lines.end() - line - 1);
        for (int x = 0; x < client.right && m_Owner.m_Pages.empty(); x += 3) {
            SendMessage(search.view, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        }
        return m_Owner.m_Pages;
    }
    bool ChatShows(const std::string& text) {
        for (const std::string& line : ChatLines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // A person at the room's own dialogs, from inside their loops: the verification code and a
    // table's password are typed and confirmed; a server's box and the system dialog are read for
    // a while (long enough for a countdown to show on the button) and then get their first button
    // pressed. What was read stays in m_Read as "text|button caption".
    void StartTypist() {
        m_hTypist = test::CreateTestWindow(0, 0, 0, 10, 10);
        test::MessageLog::Instance().SetHandler(m_hTypist, [this](HWND, UINT message, WPARAM, LPARAM,
                                                                  LRESULT& result) {
            if (message != WM_TIMER) {
                return false;
            }
            if (HWND code = FindWindow(nullptr, "验证码"); code != nullptr && IsWindowVisible(code)) {
                SetWindowText(GetDlgItem(code, IDC_VCODE_EDIT), "8888");
                PostMessage(code, WM_COMMAND, IDOK, 0);
            }
            if (HWND ask = FindWindow(nullptr, "设置桌子密码："); ask != nullptr && IsWindowVisible(ask)) {
                SetWindowText(GetDlgItem(ask, IDC_TABLE_PASS_EDIT), "1234");
                PostMessage(ask, WM_COMMAND, IDOK, 0);
            }
            ReadAndAnswerBoxes();
            result = 0;
            return true;
        });
        SetTimer(m_hTypist, 1, 20, nullptr);
    }
    void ReadAndAnswerBoxes() {
        struct Box {
            HWND window;
            int text;
            int button;
        };
        std::vector<Box> boxes;
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto& found = *reinterpret_cast<std::vector<Box>*>(param);
                if (!IsWindowVisible(window)) {
                    return TRUE;
                }
                if (GetDlgItem(window, IDC_MSGBOX_TEXT) != nullptr &&
                    GetDlgItem(window, IDC_MSGBOX_FIRST_BUTTON) != nullptr) {
                    found.push_back({window, IDC_MSGBOX_TEXT, IDC_MSGBOX_FIRST_BUTTON});
                } else if (GetDlgItem(window, IDC_MESSAGE_TEXT) != nullptr) {
                    found.push_back({window, IDC_MESSAGE_TEXT, IDOK});
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&boxes));
        // A box that went by itself is forgotten, so that a new box under the same handle is read
        // from its own start.
        for (auto seen = m_FirstSeen.begin(); seen != m_FirstSeen.end();) {
            const bool open = std::any_of(boxes.begin(), boxes.end(),
                                          [&](const Box& box) { return box.window == seen->first; });
            seen = open ? std::next(seen) : m_FirstSeen.erase(seen);
        }
        for (const Box& box : boxes) {
            if (box.text == IDC_MESSAGE_TEXT) {
                m_Seen.insert(BoxCaptions(box.window, box.text, box.button));
            }
            const auto seen = m_FirstSeen.try_emplace(box.window, GetTickCount()).first;
            if (GetTickCount() - seen->second < kReadingMs) {
                continue;
            }
            m_FirstSeen.erase(seen);
            HWND button = GetDlgItem(box.window, box.button);
            m_Read.push_back(BoxCaptions(box.window, box.text, box.button));
            if (box.text == IDC_MSGBOX_TEXT) {
                m_nServerBoxButtons = 0;
                while (GetDlgItem(box.window, IDC_MSGBOX_FIRST_BUTTON + m_nServerBoxButtons) != nullptr) {
                    ++m_nServerBoxButtons;
                }
            }
            PostMessage(box.window, WM_COMMAND, MAKEWPARAM(box.button, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button));
        }
    }
    // "text|captions" of a box: its button's caption, and a Yes/No box's No caption after it.
    static std::string BoxCaptions(HWND window, int text, int button) {
        char shown[256]{};
        char caption[64]{};
        GetWindowText(GetDlgItem(window, text), shown, sizeof(shown));
        GetWindowText(GetDlgItem(window, button), caption, sizeof(caption));
        std::string captions = caption;
        if (HWND no = GetDlgItem(window, IDC_MESSAGE_NO); no != nullptr && IsWindowVisible(no)) {
            GetWindowText(no, caption, sizeof(caption));
            captions += std::string(" ") + caption;
        }
        return std::string(shown) + "|" + captions;
    }
    // Whether the typist saw a plain box of that text with those captions at any time.
    bool Seen(const std::string& text, const std::string& captions) const {
        return m_Seen.count(text + "|" + captions) != 0;
    }
    std::set<std::string> m_Seen;
    // A plain box (the system dialog's, the prop question's) is on the screen.
    static bool PlainBoxOpen() {
        bool open = false;
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                if (IsWindowVisible(window) && GetDlgItem(window, IDC_MESSAGE_TEXT) != nullptr) {
                    *reinterpret_cast<bool*>(param) = true;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&open));
        return open;
    }
    // Whether the typist read a box of that text whose button's caption began so.
    bool Read(const std::string& text, const std::string& caption) const {
        for (const std::string& read : m_Read) {
            if (read.rfind(text + "|" + caption, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    // The buttons of the last server box the typist read.
    int ServerBoxButtons() const { return m_nServerBoxButtons; }
    int m_nServerBoxButtons = -1;
    static constexpr DWORD kReadingMs = 1500;
    std::map<HWND, DWORD> m_FirstSeen;
    std::vector<std::string> m_Read;
    void TearDown() override {
        if (m_hTypist != nullptr) {
            DestroyWindow(m_hTypist);
        }
        RoomWindowFixture::TearDown();
        g_GlobalSettings.SetNoticeToast(nullptr);
        m_Toast.ClearMessages();
        ::unsetenv("FRAME_PEER_ORDERS");
        ::unsetenv("FRAME_PEER_REPORTS");
        if (m_nOrders >= 0) {
            ::close(m_nOrders);
        }
    }
    int m_nOrders = -1;
    int m_nMarker = 0;
    HWND m_hTypist = nullptr;
    // A room message box of that text was shown (with that icon, when one is given).
    bool BoxShown(const std::string& text, UINT icon = 0) {
        for (std::size_t i = 0; i < m_Boxes.size(); ++i) {
            if (m_Boxes[i] == text && (icon == 0 || (m_BoxFlags[i] & MB_ICONMASK) == icon)) {
                return true;
            }
        }
        return false;
    }
    // The notice toast shows that text for that long (the toast's own 10 s included).
    bool ToastShows(const std::string& text, UINT milliseconds) const {
        return m_Toast.GetText() == text && m_Toast.GetShowTime() == milliseconds + 10000;
    }
    // A top-level web window of the web-window component shows, its page of that size.
    static bool WebWindowShown(int width, int height) {
        struct Search {
            int width, height;
            bool found = false;
        } search{width, height};
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(param);
                RECT page{};
                if (IsWindowVisible(window) && GetDlgItem(window, kWebWindowPage) != nullptr &&
                    GetClientRect(window, &page)) {
                    s.found = s.found || (page.right == s.width && page.bottom == s.height);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // Hides every web window of the web-window component (they live for the whole process).
    static void HideWebWindows() {
        EnumWindows(
            [](HWND window, LPARAM) -> BOOL {
                if (IsWindowVisible(window) && GetDlgItem(window, kWebWindowPage) != nullptr) {
                    ShowWindow(window, SW_HIDE);
                }
                return TRUE;
            },
            0);
    }
    // The person reads the box whose text begins so for a while, and the server closes the room
    // meanwhile: whether the room was closed then, and whether its window was still there.
    struct BoxRead {
        bool closed = false;
        bool window = false;
    };
    BoxRead m_BoxRead;
    const BoxRead& CloseWhileReading(const std::string& text) {
        platform::SetMessageBoxResponder([this, text](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            if (box.text.rfind(text, 0) == 0) {
                EXPECT_EQ(m_Server->Order("system closing"), "OK");
                PumpUntil([&] { return Closed(); }, 5000);
                m_BoxRead.closed = Closed();
                const DWORD start = GetTickCount();
                PumpUntil([&] { return GetTickCount() - start > 3000; }, 4000);
                m_BoxRead.window = m_pRoom != nullptr && m_pRoom->GetSafeHwnd() != nullptr;
            }
            return IDOK;
        });
        return m_BoxRead;
    }
    CDlgGlobalMessage m_Toast;
    int Received(const std::string& command, std::string* payload = nullptr) {
        return m_Server->Received(command, payload);
    }
    bool Closed() const { return !m_Owner.m_Closed.empty(); }
};

struct MessageCase {
    std::vector<std::string> orders; // to the test room server, in turn
    int answer;                      // the button the room's boxes get
    const char* effect;              // what the case shows
    std::function<bool()> done;
    std::function<void()> before = {}; // what the person did first
    DWORD limitMs = 5000;              // how long the effect may take
};

// Shown with every flag (notice, box, chat) and without the close flag.
constexpr char kSystemText[] = "系统维护通知：今晚十点停机。";

// The room's users as the test room server makes them: user i has the id 30001 + i and the index
// i + 1; user 10 (index 11) takes the chair beside the own user at table 6 in the walk below.
constexpr DWORD kNeighbour = 30011;
constexpr char kNeighbourIndex[] = "0b00";
constexpr DWORD kOwnUser = 20001;

// A message board record (113 bytes) for a table: operation 2 adds it, 3 takes it away.
std::string Board(WORD table, BYTE operation = 2) {
    return Le(operation, 1) + "00" + Le(table, 2) + Repeat("00", 105) + Le(600, 4);
}

TEST_F(RoomMessagesTest, EveryServerMessageOfTheRoomHasItsEffectInTheRealRoom) {
    const std::string score = Le(77, 4) + Le(3, 4) + Le(1, 4) + Le(0, 4) + Le(2, 4);
    std::string ownIndex; // the own user's index in hexadecimal, known once in the room
    // The chat lines that close cases whose effect is that nothing happens.
    const std::string marker[] = {ChatMarker(), ChatMarker(), ChatMarker(), ChatMarker(),
                                  ChatMarker(), ChatMarker(), ChatMarker(), ChatMarker()};
    std::size_t pagesBefore = 0;   // the lobby view's pages before a case
    int answersBefore = 0;         // the server boxes' answers before a case
    bool boxOpenWhileRead = false; // a box was open while the room read on
    WORD delayBefore = 0;          // the own delay before a case
    const BOOL onlyFriends = g_RoomOptions.bOnlyFriendMessage;
    const MessageCase cases[] = {
        // ---- Mains 200 and 201 ----
        {{"system message"},
         IDOK,
         "the notice for 2 s, a box and a chat line",
         [this] {
             return ToastShows(kSystemText, 2000) && BoxShown(kSystemText, MB_ICONINFORMATION) &&
                    ChatShows(kSystemText) && !Closed();
         }},
        {{"system messagechat"}, IDOK, "a chat line only", [this] { return ChatShows("系统聊天行"); }},
        {{"system actionbox"},
         6,
         "the first button's page in the lobby view",
         [this] {
             return BoxShown(kSystemText) && !m_Owner.m_Pages.empty() &&
                    m_Owner.m_Pages.back() == "http://127.0.0.1/a.htm";
         }},
        {{"system question"},
         IDYES,
         "the answer yes goes back",
         [this] {
             std::string answer;
             return BoxShown("是否继续？") && Received("200/12", &answer) == 1 &&
                    answer == "0b0000000c00000001";
         }},
        {{"system timed"},
         IDOK,
         "the notice for the message's seconds, the box with the question icon",
         [this] { return ToastShows(kSystemText, 5000) && BoxShown(kSystemText, MB_ICONQUESTION); },
         [this] { m_Toast.ClearMessages(); }},
        {{"system web"},
         IDOK,
         "the page in the second web window at the server's size, its navigation told to the room",
         [this] { return WebWindowShown(400, 300) && Received("154/10") >= 1; },
         {},
         60000}, // the first web window starts the web host, a process of its own: slow when loaded
        {{"send 200 4 " + Text("http://127.0.0.1/sys.htm", 256) + "01" + "00" + Le(0, 2) + Le(0, 2)},
         IDOK,
         "a page of mode 1 in the lobby view",
         [this] { return !m_Owner.m_Pages.empty() && m_Owner.m_Pages.back() == "http://127.0.0.1/sys.htm"; }},
        {{"send 200 4 " + Text("http://127.0.0.1/pop.htm", 256) + "02" + "00" + Le(0, 2) + Le(0, 2)},
         IDOK,
         "a page of mode 2 in the first web window, at that window's own size",
         [] { return WebWindowShown(435, 298); },
         {},
         60000},
        {{"system actionbox"},
         7,
         "the second button's page in the first web window, not in the lobby view",
         [&, this] { return WebWindowShown(435, 298) && m_Owner.m_Pages.size() == pagesBefore; },
         [&, this] {
             HideWebWindows();
             pagesBefore = m_Owner.m_Pages.size();
         }},
        {{"system dialog"},
         IDOK,
         "a box of OK alone counting down one second",
         [this] { return Seen(kSystemText, "确定(1)") && !PlainBoxOpen(); }},
        {{"system dialogyesno"},
         IDOK,
         "a box asking Yes or No, its No counting down one second",
         [this] { return Seen(kSystemText, "是 否(1)") && !PlainBoxOpen(); }},
        {{"system roombox"},
         IDOK,
         "the server's box of three buttons shown with two, counting down on its default button, the "
         "pressed button told back",
         [this] {
             std::string answer;
             return Read(kSystemText, "确定(") && ServerBoxButtons() == 2 &&
                    Received("200/14", &answer) == 1 && answer == "010000000200000000";
         },
         [this] { m_nServerBoxButtons = -1; }},
        {{"system msgbox", MarkerOrder(marker[6])},
         IDOK,
         "a box that does not hold the room: the room reads on while it shows; its button answers "
         "the server, and the room stays",
         [&, this] {
             boxOpenWhileRead = boxOpenWhileRead || (ServerBoxShown(kSystemText) && ChatShows(marker[6]));
             std::string answer;
             return boxOpenWhileRead && Read(kSystemText, "关闭") &&
                    Received("200/14", &answer) == answersBefore + 1 && answer == "030000000400000000" &&
                    !Closed() && m_Owner.m_Reentered.empty();
         },
         [&, this] { answersBefore = Received("200/14"); }},
        {{"system update"},
         IDOK,
         "the update notice for the owner",
         [this] {
             return !m_Owner.m_Updates.empty() &&
                    m_Owner.m_Updates.back() == "http://127.0.0.1/update/setup.exe";
         }},
        // ---- The older family's notices and administrator texts, also to the frame ----
        {{"system notice1"},
         IDOK,
         "the room notice in the chat and the frame",
         [this] {
             return ChatShows("房间公告：欢迎！") &&
                    FrameGot(IPC_CMD_ROOM_NOTICE, Text("房间公告：欢迎！")) == 1;
         }},
        {{"system notice1empty", MarkerOrder(marker[3])},
         IDOK,
         "an empty room notice goes to nobody",
         [&, this] { return ChatShows(marker[3]) && FrameGot(IPC_CMD_ROOM_NOTICE) == 1; }},
        {{"system notice3"},
         IDOK,
         "the chat text in the chat and the frame",
         [this] { return ChatShows("聊天") && FrameGot(IPC_CMD_CHAT_TEXT, Text("<b>聊天</b>文字")) == 1; }},
        {{"system notice4"},
         IDOK,
         "the notice's page in the lobby view",
         [this] {
             return !m_Owner.m_Pages.empty() && m_Owner.m_Pages.back() == "http://127.0.0.1/notice.htm";
         }},
        {{"system admincheck"}, IDOK, "the check's success", [this] { return BoxShown("网管认证成功"); }},
        {{"system adminfail"}, IDOK, "the check's failure", [this] { return BoxShown("网管认证失败"); }},
        {{"system admintext"},
         IDOK,
         "the administrator's line in the chat and the frame",
         [this] {
             return ChatShows("管理员消息") && FrameGot(IPC_CMD_SYSTEM_TEXT, Text("管理员消息")) == 1;
         }},
        {{"system usertext"},
         IDOK,
         "the line about a user",
         [this] { return ChatShows("玩家0,") && ChatShows("你好"); }},
        {{"system rights"},
         IDOK,
         "the own rights",
         [this] { return m_pRoom->GetContext().pOwnUser->m_dwRight == 0x60u; }},
        {{"system chat"},
         IDOK,
         "the player's line, his markup as text",
         [this] { return ChatShows("说:<i>大家好</i>"); }},
        {{"short 6 0100ffff0000ff" + Text("悄悄话"), MarkerOrder(marker[7])},
         IDOK,
         "a stranger's line held back by the talk bar's filter while only friends are heard",
         [&, this] { return ChatShows(marker[7]) && !ChatShows("悄悄话"); },
         [] { g_RoomOptions.bOnlyFriendMessage = TRUE; }},
        {{"system verify"},
         IDOK,
         "the typed code goes back",
         [this] {
             std::string reply;
             return Received("152/78", &reply) == 1 && reply.substr(0, 8) == "38383838";
         },
         [&] { g_RoomOptions.bOnlyFriendMessage = onlyFriends; }},
        {{"system verify2"},
         IDOK,
         "the typed code and the key go back",
         [this] {
             std::string reply;
             return Received("152/98", &reply) == 1 && reply.substr(0, 8) == "38383838" &&
                    reply.substr(32) == "ed5e0000";
         }},
        // ---- Main 152: users who come and go ----
        {{"enter 50001 来客"},
         IDOK,
         "the new user in the room, announced to nobody",
         [this] {
             return m_pRoom->GetUserManage().FindUserById(50001) != nullptr &&
                    !ChatLineWith("来客", "进来了");
         }},
        {{"leave 50001"},
         IDOK,
         "the user gone",
         [this] {
             return m_pRoom->GetUserManage().FindUserById(50001) == nullptr &&
                    !ChatLineWith("来客", "离开了");
         }},
        {{"enter 50002 好友甲"},
         IDOK,
         "a friend announced and offered as a chat target",
         [this] { return ChatLineWith("好友甲", "进来了") && TargetListed("好友甲"); },
         [] { g_FirendManage.SetConnection(50002, "好友甲", 1, nullptr); }},
        {{"leave 50002"},
         IDOK,
         "the friend's leaving announced, his chat target gone",
         [this] { return ChatLineWith("好友甲", "离开了") && !TargetListed("好友甲"); }},
        {{"enter 50003 对象乙"},
         IDOK,
         "the next chat partner enters",
         [this] { return m_pRoom->GetUserManage().FindUserById(50003) != nullptr; }},
        {{"leave 50003"},
         IDOK,
         "the private chat partner left: the chat goes to everybody",
         [this] {
             return ChatShows("[ 对象乙 ] 离开房间了，谈话对象切换为所有玩家。") &&
                    m_pRoom->GetUserCommands().GetChatTargetKey() == 0xFFFFFFFF;
         },
         [this] { EXPECT_TRUE(m_pRoom->GetUserCommands().SetChatTarget(50003)); }},
        // ---- Main 152: the users of the own table, told to the frame ----
        {{"move 30011 6 1 3"},
         IDOK,
         "a player who sits down at the own table goes to the frame, with his list icon",
         [this] {
             const std::string info = FrameLine(IPC_CMD_USER_INFO, std::string("e901") + kNeighbourIndex);
             const CUserItem* him = m_pRoom->GetUserManage().FindUserById(kNeighbour);
             const int icon =
                 him != nullptr ? m_pRoom->GetUserList().OnlineList().GetFaceIcon(*him, FALSE) : -1;
             return FrameGot(IPC_CMD_USER_STATE, kNeighbourIndex) == 1 && icon > 0 &&
                    info.size() == 2 * 489 &&
                    info.substr(2 * 477, 4) == Le(static_cast<std::uint64_t>(icon), 2);
         }},
        {{"score 30011 " + score},
         IDOK,
         "his score to the frame, whole and as its first 20 bytes",
         [&, this] {
             return FrameGot(IPC_CMD_USER_SCORE_DATA, kNeighbourIndex + score) == 1 &&
                    FrameGot(IPC_CMD_USER_SCORE, kNeighbourIndex + score) == 1;
         }},
        {{"short 4 0f0100" + Repeat("11", 20),
          "short 4 0f" + std::string(kNeighbourIndex) + Repeat("22", 20)},
         IDOK,
         "an old score reaches the frame only for a user of the own table",
         [this] {
             return FrameGot(IPC_CMD_USER_SCORE, kNeighbourIndex + Repeat("22", 20)) == 1 &&
                    FrameGot(IPC_CMD_USER_SCORE, "0100") == 0;
         }},
        {{"short 4 0c0102", "short 4 13aabbcc"},
         IDOK,
         "the old user types 12 and 19 relayed",
         [this] {
             return FrameGot(IPC_CMD_OLD_USER12, "0102") == 1 &&
                    FrameGot(IPC_CMD_SEAT_REFUSED, "aabbcc") == 1;
         }},
        {{"send 152 76 " + Le(kNeighbour, 4) + Le(9, 2), "send 152 76 " + Le(kOwnUser, 4) + Le(12, 2)},
         IDOK,
         "a face change: to the frame for his table, into the logged-on record for the own user",
         [this] {
             return FrameGot(IPC_CMD_USER_FACE, kNeighbourIndex + Le(9, 2)) == 1 &&
                    g_GlobalSettings.m_LogonUser.wFaceID == 12;
         }},
        {{"send 152 75 " + Le(kOwnUser, 4) + Le(77, 4) + Le(5, 2) + Le(2, 1) + Le(5 | 9 << 16, 4) + Le(0, 4) +
          Le(0, 4) + "01"},
         IDOK,
         "the own glory into the logged-on record",
         [] {
             return g_GlobalSettings.m_LogonUser.wGloryID == 5 &&
                    g_GlobalSettings.m_LogonUser.nGloryScore == 77;
         }},
        {{"send 152 80 " + Le(kOwnUser, 4) + Le(321, 4) + Le(500, 4) + Le(179, 4) + "04" + Le(0, 4)},
         IDOK,
         "the own growth into the logged-on record",
         [] {
             const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
             return user.nGrowValue == 321 && user.nBaseGrowValue == 500 && user.nUpgradeGrowValue == 179 &&
                    user.cbGrowLevel == 4;
         }},
        {{"send 152 90 " + Le(kNeighbour, 4) + Le(5, 4) + Le(6, 4),
          "send 152 91 " + Le(kNeighbour, 4) + Repeat("01000000", 10),
          "send 152 103 " + Le(kNeighbour, 4) + Le(9, 4) + Repeat("00", 8)},
         IDOK,
         "the user's further values",
         [this] {
             const CUserItem* user = m_pRoom->GetUserManage().FindUserById(kNeighbour);
             return user != nullptr && user->m_lExtraValue1 == 5 && user->m_lExtraValue2 == 6 &&
                    user->m_lGloryFlags[9] == 1 && user->m_lGrowRank == 9;
         }},
        {{"send 152 20 " + Le(kNeighbour, 4)},
         IDOK,
         "his invitation shown",
         [this] {
             const CDlgInvite* invite = m_pRoom->GetInviteWindow();
             return invite != nullptr && invite->GetSafeHwnd() != nullptr && invite->IsWindowVisible();
         }},
        {{"send 152 82 " + Le(3, 4)},
         IDOK,
         "the new mails told by the notice toast",
         [this] { return ToastShows("您有3封新邮件,请查收！", 6000000); },
         [this] { m_Toast.ClearMessages(); }},
        // ---- Main 153 ----
        {{"send 153 1 070003"},
         IDOK,
         "a table's lock and game",
         [this] {
             return m_pRoom->GetTables().GetTableFrame().IsTableLocked(7) &&
                    m_pRoom->GetTables().GetTableFrame().IsTablePlaying(7);
         }},
        {{"send 153 2 " + Le(77, 4)},
         IDOK,
         "a mobile message told by the toast (its window needs the service's SMS site)",
         [this] { return ToastShows("你有一条手机短信，请注意查收", 1500); },
         [this] { m_Toast.ClearMessages(); }},
        {{"send 153 6 02" + Le(3, 2) + Repeat("00", 24) + Text("福桌", 28) + Le(0, 4),
          "send 153 7 02" + Le(4, 2) + Text("比赛桌", 52) + Le(0, 4)},
         IDOK,
         "a blessing table and a match table with their captions",
         [this] {
             const CMD_GR_Blessing_Table* blessing =
                 m_pRoom->GetTables().GetTableFrame().FindBlessingTable(3);
             const CMD_GR_Match_Table* match = m_pRoom->GetTables().GetTableFrame().FindMatchTable(4);
             return blessing != nullptr && std::string(blessing->szCaption) == "福桌" && match != nullptr &&
                    std::string(match->szCaption) == "比赛桌";
         }},
        {{"send 153 4 0800" + Text("alice", 32) + "01"},
         IDOK,
         "the own gold table",
         [this] { return m_pRoom->GetTables().GetOwnGoldTable() == 8; }},
        {{"send 153 4 0300" + Text("玩家5", 32) + "00", "send 153 4 0001" + Text("alice", 32) + "01",
          MarkerOrder(marker[0])},
         IDOK,
         "another table's end and a table outside the room leave the own gold table",
         [&, this] { return ChatShows(marker[0]) && m_pRoom->GetTables().GetOwnGoldTable() == 8; }},
        {{"send 153 4 0800" + Text("alice", 32) + "00"},
         IDOK,
         "the own gold table ends",
         [this] { return m_pRoom->GetTables().GetOwnGoldTable() == 0xFFFF; }},
        {{"send 153 5 " + Board(6), "send 153 5 " + Board(300), "send 153 5 " + Board(2),
          MarkerOrder(marker[1])},
         IDOK,
         "the own table's board to the frame with the server's time; a board outside the room not kept",
         [&, this] {
             return ChatShows(marker[1]) &&
                    FrameGot(IPC_CMD_MSG_BOARD, "0200" + Le(6, 2) + Repeat("00", 105) + Le(600, 4)) == 1 &&
                    FrameGot(IPC_CMD_MSG_BOARD, "0200" + Le(2, 2)) == 0 &&
                    m_pRoom->GetTables().GetTableFrame().FindMsgBoard(2) != nullptr &&
                    m_pRoom->GetTables().GetTableFrame().FindMsgBoard(300) == nullptr;
         }},
        {{"send 153 5 " + Board(6, 3), MarkerOrder(marker[2])},
         IDOK,
         "the own table's board taken away: nothing to the frame",
         [&, this] {
             return ChatShows(marker[2]) && m_pRoom->GetTables().GetTableFrame().FindMsgBoard(6) == nullptr &&
                    FrameGot(IPC_CMD_MSG_BOARD) == 1;
         }},
        // ---- Main 154 ----
        {{"send 154 21 " + Le(293, 4)},
         IDOK,
         "a prop check answered (no props client: unknown)",
         [this] {
             std::string reply;
             return Received("154/3", &reply) == 1 && reply == Le(293, 4) + "00";
         }},
        {{"send 154 22 250100000200"},
         IDOK,
         "the prop list to the frame",
         [this] { return FrameGot(IPC_CMD_PROP_LIST, "250100000200") == 1; }},
        {{"send 154 26 " + Text("买一朵玫瑰？", 1024) + Le(293, 4)},
         IDOK,
         "the prop question in a yes/no box (no props client: nothing is bought)",
         [this] { return Read("买一朵玫瑰？", ""); }},
        {{"send 154 27 02" + Repeat("5a", 306), MarkerOrder(marker[4])},
         IDOK,
         "the prop service record kept",
         [&, this] { return ChatShows(marker[4]) && FrameGot(IPC_CMD_PROP_SERVICE) == 0; }},
        {{MarkerOrder(marker[5])},
         IDOK,
         "the frame ready: the kept prop list, then the kept service record of type 2",
         [&, this] {
             return ChatShows(marker[5]) && FrameGot(IPC_CMD_PROP_LIST, "250100000200") == 2 &&
                    FrameGot(IPC_CMD_PROP_SERVICE, "02" + Repeat("5a", 306)) == 1;
         },
         [this] { EXPECT_TRUE(FromFrame(IPC_CMD_ROOM_READY, "-")); }},
        {{"send 154 24 " + Le(9, 4) + Le(kNeighbour, 4) + Le(kOwnUser, 4) + Text("花", 50)},
         IDOK,
         "an avatar prop between two users to the frame, by their indexes",
         [&, this] { return FrameGot(IPC_CMD_PROP_AVATAR, kNeighbourIndex + ownIndex + Le(9, 4)) == 1; }},
        {{"send 154 25 " + Le(10, 4) + Le(30001, 4) + Le(30002, 4) + Text("鸡蛋", 50),
          "send 154 25 " + Le(11, 4) + Le(kNeighbour, 4) + Le(kOwnUser, 4) + Text("鸡蛋", 50)},
         IDOK,
         "an animation between two others stays away from a player who does not take every prop",
         [&, this] {
             return FrameGot(IPC_CMD_PROP_ANIMATION, kNeighbourIndex + ownIndex + Le(11, 4)) == 1 &&
                    FrameGot(IPC_CMD_PROP_ANIMATION, "0100") == 0;
         },
         [] { g_GlobalSettings.m_bAcceptAllProp = 0; }},
        // ---- Main 155 ----
        {{"send 155 2 0102030405060708", "send 155 4 " + Text("再见")},
         IDOK,
         "the frame's dialog and closing text relayed",
         [this] {
             return FrameGot(IPC_CMD_SERVER_DIALOG, "0102030405060708") == 1 &&
                    FrameGot(IPC_CMD_CLOSE_WITH_TEXT, Text("再见")) == 1;
         }},
        // ---- The older family's table traffic, relayed whole ----
        {{"short 3 00010203", "short 7 0a0b", "short 8 0c0d", "short 17 0e0f", "short 31 1011"},
         IDOK,
         "game data, table chat and the table messages to the frame",
         [this] {
             return FrameGot(IPC_CMD_GAME_DATA, "00010203") == 1 &&
                    FrameGot(IPC_CMD_TABLE_CHAT, "0a0b") == 1 && FrameGot(IPC_CMD_TABLE_MSG8, "0c0d") == 1 &&
                    FrameGot(IPC_CMD_USER_GAME_DATA, "0e0f") == 1 &&
                    FrameGot(IPC_CMD_CHANNEL_DATA, "1011") == 1;
         }},
        {{"short 22 04" + std::string(kNeighbourIndex) + Le(55, 4)},
         IDOK,
         "a network check's result to the frame",
         [this] { return FrameGot(IPC_CMD_NET_CHECK_RESULT, kNeighbourIndex + Le(55, 4)) == 1; }},
        {{"short 22 06ffffffff"},
         IDOK,
         "the echoed probe sets the own delay, and his row shows it",
         [&, this] {
             const CUserItem& own = *m_pRoom->GetContext().pOwnUser;
             return own.m_wNetDelay != delayBefore && RowShows(own, std::to_string(own.m_wNetDelay));
         },
         [&, this] { delayBefore = m_pRoom->GetContext().pOwnUser->m_wNetDelay; }},
        {{"short 22 020102030405060708"},
         IDOK,
         "the ping answered",
         [this] {
             std::string pong;
             return Received("short/22", &pong) >= 1 && pong == "030102030405060708";
         }},
        {{"short 26 0102030405"},
         IDOK,
         "the echo answered",
         [this] {
             std::string echo;
             return Received("short/26", &echo) == 1 && echo == "0202030400";
         }},
    };

    Enter();
    StartTypist();
    ownIndex = Le(m_pRoom->GetContext().pOwnUser->m_wUserIndex, 2);
    // The room data complete: the seat filter went out once (it crosses the server's socket, so the
    // server may read it a moment after the room is ready).
    EXPECT_TRUE(PumpUntil([&] { return Received("151/50") >= 1; }));
    EXPECT_EQ(Received("151/50"), 1);
    ASSERT_NO_FATAL_FAILURE(SitWithFrame(6, 0));
    for (const MessageCase& c : cases) {
        m_nAnswer = c.answer;
        m_Read.clear(); // each case sees only the boxes read during it
        if (c.before) {
            c.before();
        }
        for (const std::string& order : c.orders) {
            ASSERT_EQ(m_Server->Order(order), "OK") << order;
        }
        EXPECT_TRUE(PumpUntil([&] { return c.done(); }, c.limitMs)) << c.orders[0] << ": " << c.effect;
        EXPECT_EQ(m_pRoom->GetState(), ROOM_STATE_READY) << c.orders[0];
    }
    EXPECT_FALSE(Closed());
    g_FirendManage.RemoveConnection(50002);
    g_GlobalSettings.m_bAcceptAllProp = 1;
    g_RoomOptions.bOnlyFriendMessage = onlyFriends;
}

// The frame's commands that the room acts on, from the stand-in frame of the own table: a prop used
// in the game, the boss key, a message-board post, a seat search; a command the room refuses (a
// message too long, a file nobody takes, a ready while not seated) is dropped and the commands
// behind it are read on.
TEST_F(RoomMessagesTest, TheFramesCommandsHaveTheirEffectAndARefusedOneLeavesTheRestFlowing) {
    CWinApp app;
    CMainWindowProbe main(m_pRoom);
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    Enter();
    ASSERT_NO_FATAL_FAILURE(SitWithFrame(6, 0));
    ASSERT_EQ(m_Server->Order("move 30011 6 1 3"), "OK");
    ASSERT_TRUE(PumpUntil([&] { return FrameGot(IPC_CMD_USER_STATE, kNeighbourIndex) == 1; }));

    // A prop on the neighbour: the server gets the prop, his id and the frame's 50 bytes.
    EXPECT_TRUE(FromFrame(IPC_CMD_PROP_USE, "0000" + std::string(kNeighbourIndex) + Le(0x63, 4) +
                                                Repeat("ab", 50) + Repeat("00", 14)));
    std::string record;
    EXPECT_TRUE(PumpUntil([&] { return Received("154/4", &record) == 1; }));
    EXPECT_EQ(record, Le(0x63, 4) + Le(kNeighbour, 4) + "0000" + Repeat("ab", 50));
    // While the own user only looks on, a prop the props client refuses at a look-on (the rose)
    // stays away from the server and the frame is told why; a prop it does not refuse still goes.
    {
        std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/Zallit.so",
                                        m_Folders.Linux("program/Zallit.so"));
        m_Folders.Write("program/PropBase/PropNames.ini", "[Names]\r\n293=玫瑰\r\n[NoLookon]\r\n293=1\r\n");
        struct LoadedProps {
            CSettingsComponents components;
            LoadedProps() { g_GlobalSettings.SetComponents(&components); }
            ~LoadedProps() {
                g_GlobalSettings.SetComponents(nullptr);
                components.ReleaseComponents();
            }
        } loaded;
        g_GlobalSettings.InitPropsClient();
        ASSERT_NE(g_GlobalSettings.GetPropsClient(), nullptr);
        ASSERT_EQ(m_Server->Order("move 20001 6 0 7"), "OK");
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_cbStatus == US_LOOKON; }));
        const std::string notice = Text("【系统消息】旁观者不能使用传情类道具，也不能对旁观者使用。");
        const std::string propUse =
            std::string(kNeighbourIndex) + Le(293, 4) + Repeat("ab", 50) + Repeat("00", 14);
        EXPECT_TRUE(FromFrame(IPC_CMD_PROP_USE, "0000" + propUse));
        EXPECT_TRUE(PumpUntil([&] { return FrameGot(IPC_CMD_ROOM_NOTICE) == 1; }));
        EXPECT_EQ(FrameLine(IPC_CMD_ROOM_NOTICE, ""), notice);
        EXPECT_TRUE(FromFrame(IPC_CMD_PROP_USE, "0000" + std::string(kNeighbourIndex) + Le(0x63, 4) +
                                                    Repeat("ab", 50) + Repeat("00", 14)));
        // The server reads the records in order: the rose, had it gone, came before this one.
        EXPECT_TRUE(
            PumpUntil([&] { return Received("154/4", &record) >= 2 && record.rfind(Le(0x63, 4), 0) == 0; }));
        EXPECT_EQ(Received("154/4"), 2) << "the rose did not go out";
        EXPECT_EQ(FrameGot(IPC_CMD_ROOM_NOTICE), 1);
        ASSERT_EQ(m_Server->Order("move 20001 6 0 3"), "OK");
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_cbStatus == US_SIT; }));
    }
    // The boss key reaches the lobby's main window.
    EXPECT_TRUE(FromFrame(IPC_CMD_BOSS_KEY, "-"));
    EXPECT_TRUE(PumpUntil([&] { return main.m_nHotKeys == 1; }));
    // The room becomes the current page by its whole 32-bit server id.
    m_pServerNode->m_ServerItem.ServerItem.dwServerID = 0x1012D;
    EXPECT_TRUE(FromFrame(IPC_CMD_SHOW_LOBBY, "-"));
    ASSERT_EQ(m_Owner.m_Activated.size(), 1u);
    EXPECT_EQ(m_Owner.m_Activated[0], 0x1012Du);
    // A board post of exactly 113 bytes goes out on 152/93 with the own user's id; 112 bytes do not.
    EXPECT_TRUE(FromFrame(IPC_CMD_LEAVE_MESSAGE, Repeat("00", 112)));
    EXPECT_TRUE(FromFrame(IPC_CMD_LEAVE_MESSAGE, Repeat("00", 113)));
    EXPECT_TRUE(PumpUntil([&] { return Received("152/93", &record) == 1; }));
    EXPECT_EQ(record.substr(0, 16), "01000000" + Le(kOwnUser, 4));
    // Refused: a table message over 256 bytes, a file for a user without the plug-in. Each is
    // dropped, and the keep-alive behind it comes back.
    EXPECT_TRUE(FromFrame(IPC_CMD_SEND_MSG8, Repeat("01", 300)));
    EXPECT_TRUE(FromFrame(IPC_CMD_FILE_TRANSFER, Le(1, 4) + Le(11, 4) + "0102"));
    EXPECT_EQ(Received("short/8"), 0);
    // In a room readied by game data: while the player is not seated (the server has him ready
    // already) a ready is dropped, and so is the ready that game data 0xC4 carries, whose data
    // still goes out; seated again, the same game data is also his ready.
    ASSERT_EQ(m_Server->Order("send 151 6 0001"), "OK");
    const auto ownStatus = [this](BYTE status) {
        return PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_cbStatus == status; });
    };
    ASSERT_EQ(m_Server->Order("move 20001 6 0 4"), "OK");
    ASSERT_TRUE(ownStatus(US_READY));
    const int oldUser = Received("short/4");
    const int gameData = Received("short/3");
    EXPECT_TRUE(FromFrame(IPC_CMD_READY, "-"));
    EXPECT_TRUE(FromFrame(IPC_CMD_SEND_GAME_DATA, "c4"));
    EXPECT_TRUE(PumpUntil([&] { return Received("short/3") == gameData + 1; }));
    EXPECT_EQ(Received("short/4"), oldUser);
    ASSERT_EQ(m_Server->Order("move 20001 6 0 3"), "OK");
    ASSERT_TRUE(ownStatus(US_SIT));
    EXPECT_TRUE(FromFrame(IPC_CMD_SEND_GAME_DATA, "c4"));
    std::string ready;
    EXPECT_TRUE(PumpUntil([&] { return Received("short/4", &ready) == oldUser + 1; }));
    EXPECT_EQ(ready, "04");
    EXPECT_EQ(Received("short/3"), gameData + 2);
    ASSERT_EQ(m_Server->Order("move 20001 6 0 3"), "OK");
    ASSERT_TRUE(ownStatus(US_SIT));
    // A seat search sits down at once elsewhere.
    const int sits = Received("152/50");
    EXPECT_TRUE(FromFrame(IPC_CMD_FIND_SEAT, "-"));
    EXPECT_TRUE(PumpUntil([&] { return Received("152/50") == sits + 1; }));
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// The server's seat flags (151/8, 151/9) decide how the room sits: a seat search asks the server and
// sits at its proposal; a sit-down asks the table's password first, which goes out with it.
TEST_F(RoomMessagesTest, TheServersSeatFlagsDecideHowTheRoomSits) {
    struct Case {
        const char* flag;
        std::function<void()> act;
        const char* asked;    // what goes to the server before the sit-down, if anything
        const char* password; // what the sit-down carries
    };
    const Case cases[] = {
        {"--seat-by-server",
         [this] {
             // A player alone at table 2: the search finds the chair beside him and asks the server.
             ASSERT_EQ(m_Server->Order("move 30003 2 0 3"), "OK");
             ASSERT_TRUE(
                 PumpUntil([&] { return m_pRoom->GetUserManage().FindUserById(30003)->m_wTableID == 2; }));
             m_pRoom->GetTables().GetSeatLogic().FindSeat(0, 1);
         },
         "152/66", ""},
        {"--password-mode", [this] { m_pRoom->GetTables().GetSeatLogic().OnChairClick(2, 1, FALSE); },
         nullptr, "31323334"},
    };
    const BOOL sitAtOnce = g_RoomOptions.bSitImmediately;
    g_RoomOptions.bSitImmediately = TRUE;
    StartTypist();
    for (const Case& c : cases) {
        Enter({"--users", "4", "--tables", "4", c.flag});
        c.act();
        if (c.asked != nullptr) {
            EXPECT_TRUE(PumpUntil([&] { return Received(c.asked) == 1; })) << c.flag;
        }
        std::string sit;
        EXPECT_TRUE(PumpUntil([&] { return Received("152/50", &sit) == 1; })) << c.flag;
        EXPECT_NE(sit.find(c.password), std::string::npos) << c.flag << ": " << sit;
        EXPECT_TRUE(PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_cbStatus == US_SIT; }, 30000))
            << c.flag;
        m_pRoom.reset();
    }
    g_RoomOptions.bSitImmediately = sitAtOnce;
}

// A game at the own table, as the server runs it: a player's frame cannot send the frame's own
// sub-commands (129 to 160) to the table, and a frame killed mid-game stands the player up, which
// ends the game: every room sees the table free again.
TEST_F(RoomMessagesTest, AFrameKilledMidGameEndsTheTablesGameForEveryRoom) {
    Enter();
    ASSERT_NO_FATAL_FAILURE(SitWithFrame(6, 0));
    ASSERT_EQ(m_Server->Order("bot 6 1").rfind("OK", 0), 0u);
    EXPECT_TRUE(FromFrame(IPC_CMD_READY, "-"));
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetTables().GetTableFrame().IsTablePlaying(6); }));
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_cbStatus == US_PLAYING; }));
    // Game data comes back to its sender too: the server's own sub-command does not, a game's does.
    ASSERT_EQ(m_Server->Order("echo on"), "OK on");
    EXPECT_TRUE(FromFrame(IPC_CMD_SEND_GAME_DATA, "83" + Le(0, 1)));
    EXPECT_TRUE(FromFrame(IPC_CMD_SEND_GAME_DATA, "05" + Le(7, 1)));
    EXPECT_TRUE(PumpUntil([&] { return FrameGot(IPC_CMD_GAME_DATA, "000507") == 1; }));
    EXPECT_EQ(FrameGot(IPC_CMD_GAME_DATA, "0083"), 0);
    ASSERT_EQ(m_Server->Order("echo off"), "OK off");

    ASSERT_EQ(::kill(static_cast<pid_t>(m_pRoom->GetFrameLink().GetFrameProcess().GetProcessId()), SIGKILL),
              0);
    EXPECT_TRUE(PumpUntil([&] { return !m_pRoom->GetTables().GetTableFrame().IsTablePlaying(6); }, 10000))
        << "the table is free";
    EXPECT_TRUE(PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_cbStatus == US_FREE; }));
}

// A room whose server places the players: the seat-wait box while the server decides, the frame
// naming the players by their chairs (and the room mapping its numbers back), the placeholder
// players gone when the player stands up; the table states not shown meanwhile.
TEST_F(RoomMessagesTest, ARoomThatPlacesThePlayersNamesThemByChairToTheFrame) {
    Enter({"--users", "4", "--tables", "4", "--seat-allocation"});
    CUserItem* own = m_pRoom->GetContext().pOwnUser;
    ASSERT_NE(own, nullptr);
    const WORD ownIndex = own->m_wUserIndex;
    EXPECT_FALSE(g_RoomOptions.bShowUserMessage);
    // The list is filled with placeholder rows up to the server's 30 rows (less one).
    CRoomUserListCtrl& list = m_pRoom->GetUserList().OnlineList();
    int placeholders = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        placeholders += list.GetUserAt(row) == nullptr ? 1 : 0;
    }
    EXPECT_EQ(list.GetItemCount(), 29);
    EXPECT_GT(placeholders, 20);
    // The table states are the server's placing, not shown.
    ASSERT_EQ(m_Server->Order("send 153 1 000003"), "OK");
    const std::string marker = ChatMarker();
    ASSERT_EQ(m_Server->Order(MarkerOrder(marker)), "OK");
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(marker); }));
    EXPECT_FALSE(m_pRoom->GetTables().GetTableFrame().IsTableLocked(0));

    // A sit request shows the wait box; the server puts him at table 1, chair 0, beside its
    // placeholder player (user id 1, index 1801) in chair 1.
    // (Table 0 is never shown with placeholders, and its state is not shown: it looks free.)
    m_pRoom->GetTables().GetSeatLogic().OnChairClick(0, 1, FALSE);
    EXPECT_TRUE(ServerBoxShown("系统正在为您分配座位,请耐心等待一会儿..."));
    ASSERT_TRUE(PumpUntil([&] { return FrameGot(IPC_CMD_USER_LIST_END) > 0; }, 30000));
    EXPECT_FALSE(ServerBoxShown("系统正在为您分配座位,请耐心等待一会儿..."));
    EXPECT_EQ(own->m_wTableID, 1);
    EXPECT_EQ(own->m_wUserIndex, ownIndex) << "the own user keeps his index";
    EXPECT_EQ(FrameGot(IPC_CMD_SELF_INFO, "0000"), 1);
    EXPECT_EQ(FrameGot(IPC_CMD_USER_STATE, "0000"), 1);
    EXPECT_EQ(FrameGot(IPC_CMD_USER_STATE, "0100"), 1) << "the placeholder by his chair";
    // The frame's number 1 is the player in chair 1: the network check goes out with his key.
    EXPECT_TRUE(FromFrame(IPC_CMD_NET_CHECK, "0100"));
    std::string check;
    EXPECT_TRUE(PumpUntil([&] { return Received("short/22", &check) >= 1 && check.rfind("01", 0) == 0; }));
    EXPECT_EQ(check, "01" + Le(1801 | 0x7C00u << 16, 4));

    // Standing up: the frame is told by his chair, the placeholder leaves the room.
    ASSERT_EQ(m_Server->Order("move 20001 65535 255 1"), "OK");
    EXPECT_TRUE(PumpUntil([&] { return FrameGot(IPC_CMD_USER_LEFT, "0000") == 1; }));
    EXPECT_EQ(m_pRoom->GetUserManage().FindUserById(1), nullptr);
    EXPECT_EQ(own->m_wUserIndex, ownIndex);
}

// The messages that end the room: its link is closed first, the chat says so, then the room closes
// itself through its owner; a box whose button asks for another server of the kind says so too,
// and the page of an action box's pressed button opens before the room goes.
TEST_F(RoomMessagesTest, ServerMessagesWithTheCloseFlagCloseTheRoom) {
    struct Case {
        const char* order;
        const char* box;
        bool reenter;
        const char* page = nullptr; // the page the pressed button opened in the lobby view
    };
    const Case cases[] = {
        {"system closing", "房间维护，请稍后再来", false},
        {"system timedclose", nullptr, false},
        {"system msgboxclose", nullptr, false},
        {"system roomboxclose", nullptr, false},
        {"system msgboxkind", nullptr, true},
        {"system actionboxclose", "本房间即将关闭", false, "http://127.0.0.1/closed.htm"},
    };
    StartTypist();
    for (const Case& c : cases) {
        m_Boxes.clear();
        m_Owner.m_Closed.clear();
        m_Owner.m_Reentered.clear();
        m_Owner.m_Pages.clear();
        m_nAnswer = IDOK;
        Enter({"--users", "4", "--tables", "4"});
        ASSERT_EQ(m_Server->Order(c.order), "OK");
        ASSERT_TRUE(PumpUntil([&] { return Closed(); }, 5000)) << c.order;
        EXPECT_FALSE(m_pRoom->IsWindowVisible()) << c.order;
        if (c.box != nullptr) {
            EXPECT_TRUE(BoxShown(c.box)) << c.order;
        }
        if (c.page != nullptr) {
            EXPECT_EQ(m_Owner.m_Pages, std::vector<std::string>{c.page}) << c.order;
        }
        EXPECT_EQ(m_Owner.m_Reentered.size(), c.reenter ? 1u : 0u) << c.order;
        if (c.reenter) {
            EXPECT_EQ(m_Owner.m_Reentered[0], 11u) << "the room's game kind";
        }
        // No box about a broken link: the server closed it on purpose.
        for (const std::string& box : m_Boxes) {
            EXPECT_EQ(box.find("连接中断"), std::string::npos) << box;
        }
        m_pRoom.reset();
    }
}

// A system message whose length word disagrees with its length is dropped before anything shows.
TEST_F(RoomMessagesTest, ASystemMessageWithAWrongLengthWordShowsNothing) {
    Enter();
    ASSERT_EQ(m_Server->Order("send 200 1 0006ff00414243"), "OK");
    ASSERT_EQ(m_Server->Order("system messagechat"), "OK");
    ASSERT_TRUE(PumpUntil([&] { return ChatShows("系统聊天行"); }));
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_FALSE(ChatShows("ABC"));
}

// The room's notices, received while no frame runs: the second notice is only kept (no chat line),
// and both reach the frame of the table the player sits at afterwards, among its start-up records.
TEST_F(RoomMessagesTest, TheKeptNoticesReachAFrameStartedAfterThem) {
    Enter({"--users", "4", "--tables", "4"});
    ASSERT_EQ(m_Server->Order("system notice2"), "OK");
    ASSERT_EQ(m_Server->Order("system notice1"), "OK");
    ASSERT_TRUE(PumpUntil([&] { return ChatShows("房间公告：欢迎！"); }));
    EXPECT_FALSE(ChatShows("第二公告"));
    ASSERT_NO_FATAL_FAILURE(SitWithFrame(1, 0));
    EXPECT_TRUE(PumpUntil([&] { return FrameGot(IPC_CMD_ROOM_NOTICE2, Text("第二公告")) == 1; }));
    EXPECT_EQ(FrameGot(IPC_CMD_ROOM_NOTICE, Text("房间公告：欢迎！")), 1);
}

// A link the server ends: the room says so in its chat and hides the tables' players, and the
// person who keeps the room open still reads it there.
TEST_F(RoomMessagesTest, ALinkTheServerEndsIsToldInTheChat) {
    Enter({"--users", "4", "--tables", "4"});
    ASSERT_TRUE(m_pRoom->GetTables().GetTableFrame().IsShowingUsers());
    ASSERT_FALSE(ChatShows("与服务器的连接关闭"));
    m_nAnswer = IDNO;
    ASSERT_EQ(m_Server->Order("close").rfind("OK", 0), 0u);
    ASSERT_TRUE(PumpUntil([&] { return !m_Boxes.empty(); }));
    EXPECT_EQ(m_pRoom->GetState(), ROOM_STATE_CLOSED);
    EXPECT_TRUE(ChatShows("与服务器的连接关闭"));
    EXPECT_FALSE(ChatShows("与服务器的连接关闭了！")) << "the server's close-flag text is another";
    EXPECT_FALSE(m_pRoom->GetTables().GetTableFrame().IsShowingUsers());
    EXPECT_FALSE(Closed());
}

// The real room's log-on: the portal token when the lobby holds one, else the password; the
// password-card texts after the success when both are set; a verification code asked before the
// room data, typed in its window and sent back with the server's key.
TEST_F(RoomMessagesTest, TheRoomLogsOnWithTokenOrPasswordCardsAndVerificationCodes) {
    struct Case {
        const char* token;
        const char* cards[2];
        const char* verify;
        const char* logon;
        int extras;
        const char* reply;
    };
    const Case cases[] = {
        {"", {"", ""}, "0", "150/2", 0, nullptr},
        {"TOKEN-20001", {"card-one", "card-two"}, "0", "150/3", 1, nullptr},
        {"", {"card-one", ""}, "1", "150/2", 0, "152/78"},
        {"TOKEN-20001", {"", ""}, "2", "150/3", 0, "152/98"},
    };
    StartTypist();
    for (const Case& c : cases) {
        tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
        std::snprintf(user.szPortalAccount, sizeof(user.szPortalAccount), "%s", c.token);
        std::snprintf(user.szPasswordCard[0], sizeof(user.szPasswordCard[0]), "%s", c.cards[0]);
        std::snprintf(user.szPasswordCard[1], sizeof(user.szPasswordCard[1]), "%s", c.cards[1]);
        Enter({"--users", "4", "--tables", "4", "--verify", c.verify});
        EXPECT_EQ(Received(c.logon), 1) << c.logon;
        EXPECT_EQ(Received("150/4"), c.extras) << c.token;
        if (c.reply != nullptr) {
            EXPECT_EQ(Received(c.reply), 1) << c.reply;
        }
        m_pRoom.reset();
    }
    g_GlobalSettings.m_LogonUser.szPortalAccount[0] = 0;
}

// The ready room as its player first meets it: the title names the kind, the server's station and
// the room; the chat said it reads the room and then welcomes him; a seat the bar asked for is looked
// on at once when somebody sits there, and an empty one or one outside the room is left alone.
TEST_F(RoomMessagesTest, TheReadyRoomNamesItsStationWelcomesThePlayerAndLooksOnAtTheRequestedSeat) {
    CWnd owner;
    CServerTreeManage tree(nullptr);
    ASSERT_TRUE(test::room::MakeGameTree(owner, tree));
    CMD_LS_StationItem station{11, 5, "华东站"};
    tree.AddStations(&station, 1);
    ASSERT_NE(tree.FindStation(5), nullptr);
    struct Case {
        WORD table;
        BYTE chair;
        const char* lookOn; // the look-on request's table and chair, as the server reads them
    };
    // With 20 users at 10 tables the first ten sit in pairs at tables 0 to 4, playing at the even
    // ones (a table without a game is not looked on).
    const Case cases[] = {{2, 1, "020001"}, {7, 0, nullptr}, {2, 5, nullptr}, {40, 0, nullptr}};
    // The service's site, which the welcome line links to.
    m_Folders.Write("data/CorvaneRes.ini", "[Service]\r\nWebSite=http://127.0.0.1/\r\n");
    g_SettingsFiles.SetFolders(m_Folders.Windows("program").c_str(), m_Folders.Windows("data").c_str());
    for (const Case& c : cases) {
        m_Server = std::make_unique<test::room::CTestRoomServer>(
            std::vector<std::string>{"--users", "20", "--tables", "10"});
        CMD_LS_ServerItemEx item = test::room::LoopbackServerItem(m_Server->Port());
        item.ServerItem.dwStationID = 5;
        m_pServerNode = std::make_unique<CTreeServer>(item, 0, 0);
        m_pRoom = std::make_unique<CRoomFormView>(m_pServerNode.get(), "Tictac");
        m_pRoom->SetGameVersion(1, 2);
        m_pRoom->SetRequestedSeat(c.table, c.chair);
        ASSERT_TRUE(m_pRoom->CreateRoom(&m_Page));
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
        char title[128]{};
        m_pRoom->GetDlgItemText(IDC_ROOM_TITLE, title, sizeof(title));
        EXPECT_STREQ(title, "Tictac > 华东站 > Loopback");
        // The step line is followed by what ends it, before the welcome.
        const std::vector<std::string> lines = ChatLines();
        const auto step = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("正在读取房间信息 ...") != std::string::npos;
        });
        ASSERT_NE(step, lines.end());
        ASSERT_LT(step + 1, lines.end());
        EXPECT_NE((step + 1)->find("房间信息读取完成"), std::string::npos) << *(step + 1);
        const std::string welcome =
            "欢迎 [ alice ] 来到Vantorio，任何疑问，请访问：Vantorio http://127.0.0.1";
        EXPECT_TRUE(ChatShows(welcome));
        // Its link is the site's, which the talk bar opens in the lobby's page.
        m_pRoom->ShowWindow(SW_SHOW);
        EXPECT_EQ(ClickAlongChatLine(welcome), std::vector<std::string>{"http://127.0.0.1"});
        // A chat line goes out after anything the log-on finish sent.
        m_pRoom->GetTalkBar().GetInputWindow()->SetWindowText("你好");
        ASSERT_EQ(m_pRoom->GetChat().SendChatMessage(), 1);
        ASSERT_TRUE(PumpUntil([&] { return Received("short/30") == 1; }));
        std::string request;
        EXPECT_EQ(Received("152/51", &request), c.lookOn != nullptr ? 1 : 0)
            << c.table << "/" << int(c.chair);
        if (c.lookOn != nullptr) {
            EXPECT_EQ(request.substr(4, 6), c.lookOn);
        }
        m_pRoom.reset();
    }
    g_SettingsFiles.SetFolders("", "");
    tree.DestroyWindow();
    owner.DestroyWindow();
}

// The room connects through the proxy of the lobby's log-on settings: a SOCKS5 proxy with a user
// and a password lets it in; a wrong password, or a proxy that is not there, opens no room, and the
// one box the person sees is the link's own "网络错误：" box with the proxy's reason.
TEST_F(RoomMessagesTest, TheRoomConnectsThroughTheLobbysSocksProxyWithAPassword) {
    ASSERT_EQ(access(kMicrosocks, X_OK), 0) << "microsocks is missing (tools/packages.txt)";
    const int port = test::FreeLoopbackPort();
    test::ChildProcess proxy(
        {kMicrosocks, "-i", "127.0.0.1", "-p", std::to_string(port), "-u", "player", "-P", "socks-pw"});
    ASSERT_TRUE(test::WaitForListener(port));
    const int nobody = test::FreeLoopbackPort();
    struct Case {
        const char* password;
        int port;
        const char* reason; // null: the room opens
    };
    const Case cases[] = {
        {"socks-pw", port, nullptr},
        {"wrong", port, "请重新输入您通向代理服务器的用户名和密码"},
        {"socks-pw", nobody, "代理服务器连接繁忙，请联系网络管理员！"},
    };
    std::vector<std::string> captions;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        m_Boxes.push_back(box.text);
        captions.push_back(box.caption + "|" + box.text);
        return IDOK;
    });
    for (const Case& c : cases) {
        m_Owner.m_Closed.clear();
        captions.clear();
        m_Owner.m_Proxy = tagLogonProxy{5, "127.0.0.1", "player", c.password, static_cast<WORD>(c.port)};
        Open({"--users", "4", "--tables", "4"});
        if (c.reason == nullptr) {
            EXPECT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; })) << c.password;
            EXPECT_TRUE(captions.empty());
        } else {
            EXPECT_TRUE(PumpUntil([&] { return Closed(); }, 15000)) << c.reason;
            EXPECT_NE(m_pRoom->GetState(), ROOM_STATE_READY);
            EXPECT_EQ(captions, std::vector<std::string>{std::string("网络错误：|") + c.reason});
        }
        m_pRoom.reset();
    }
}

// A box that the person leaves open while the server closes the room: the room closes, but neither
// its window nor the room itself goes before the box returned and its handler ended. The box of a
// seat refusal opens while the room reads its link; that of a gift from the frame for a player who
// is not in the room (prop 300, a keep-alive behind it) while the room reads its channel.
TEST_F(RoomMessagesTest, ARoomClosedWhileItsBoxIsOpenGoesOnlyAfterTheBox) {
    struct Case {
        const char* box;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"您的逃跑率太高，有人不愿跟您同桌",
         [this] {
             ASSERT_EQ(m_Server->Order("refuse 0x4020C00"), "OK");
             m_pRoom->GetTables().GetSeatLogic().OnChairClick(1, 0, FALSE);
         }},
        {"您要赠送的用户不存在",
         [this] {
             ASSERT_NO_FATAL_FAILURE(SitWithFrame(1, 0));
             const std::string orders = "send " + std::to_string(IPC_CMD_PROP_GIVE) + " " + Le(300, 4) +
                                        Text("没有此人", 40) + "\nsend " + std::to_string(kKeepAlive) +
                                        " 0102\n";
             ASSERT_EQ(::write(m_nOrders, orders.data(), orders.size()), static_cast<ssize_t>(orders.size()));
         }},
    };
    CWinApp app;
    CMainWindowProbe main(m_pRoom);
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    for (const Case& c : cases) {
        Enter({"--users", "4", "--tables", "4"});
        m_Owner.m_Closed.clear();
        m_BoxRead = {};
        const BoxRead& read = CloseWhileReading(c.box);
        const int deleted = main.m_nDeleted;
        c.open();
        ASSERT_TRUE(PumpUntil([&] { return main.m_nDeleted == deleted + 1; }, 15000)) << c.box;
        EXPECT_TRUE(read.closed) << c.box;
        EXPECT_TRUE(read.window) << c.box << ": the window waited for the box";
        EXPECT_EQ(m_pRoom, nullptr);
    }
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// The room's own modal windows: the server closes the room while the person has one open, and the
// room goes only after the window ended (the window's answer then finds a room that is still there).
TEST_F(RoomMessagesTest, ARoomClosedWhileItsModalWindowIsOpenGoesOnlyAfterTheWindow) {
    struct Case {
        const char* caption;
        int button;
        std::function<void()> open;
        std::function<void(HWND)> fill = {}; // what the person types before the button
    };
    const Case cases[] = {
        {"聊天设置", IDOK,
         [this] { m_pRoom->GetTalkBar().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TALK_FONT, BN_CLICKED), 0); }},
        {"Pelloran：", IDCANCEL, [this] { m_pRoom->GetUserList().RunPlayerSearch(GR_SUB_FIND_USER); }},
        // A locked table: the room asks, then opens the password box; its OK comes after the close.
        {"设置桌子密码：", IDOK,
         [this] {
             ASSERT_EQ(m_Server->Order("send 153 1 020001"), "OK");
             ASSERT_TRUE(
                 PumpUntil([&] { return m_pRoom->GetTables().GetTableFrame().GetTableView(2)->IsLocked(); }));
             m_pRoom->GetTables().GetSeatLogic().OnChairClick(2, 0, FALSE);
         },
         [](HWND box) { SetWindowText(GetDlgItem(box, IDC_TABLE_PASS_EDIT), "1234"); }},
    };
    CWinApp app;
    CMainWindowProbe main(m_pRoom);
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    for (const Case& c : cases) {
        Enter({"--users", "4", "--tables", "4"});
        m_Owner.m_Closed.clear();
        BoxRead read;
        bool handled = false;
        HWND closer = test::CreateTestWindow(0, 0, 0, 10, 10);
        test::MessageLog::Instance().SetHandler(
            closer, [&](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
                if (message != WM_TIMER) {
                    return false;
                }
                result = 0;
                HWND window = FindWindow(nullptr, c.caption);
                if (handled || window == nullptr || !IsWindowVisible(window)) {
                    return true;
                }
                handled = true;
                EXPECT_EQ(m_Server->Order("system closing"), "OK");
                PumpUntil([&] { return Closed(); }, 5000);
                read.closed = Closed();
                const DWORD start = GetTickCount();
                PumpUntil([&] { return GetTickCount() - start > 3000; }, 4000);
                read.window = m_pRoom != nullptr && m_pRoom->GetSafeHwnd() != nullptr;
                if (c.fill) {
                    c.fill(window);
                }
                PostMessage(window, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
                return true;
            });
        SetTimer(closer, 1, 50, nullptr);
        const int deleted = main.m_nDeleted;
        c.open();
        ASSERT_TRUE(PumpUntil([&] { return main.m_nDeleted == deleted + 1; }, 15000)) << c.caption;
        EXPECT_TRUE(handled) << c.caption;
        EXPECT_TRUE(read.closed) << c.caption;
        EXPECT_TRUE(read.window) << c.caption << ": the window waited for the modal window";
        EXPECT_EQ(m_pRoom, nullptr);
        DestroyWindow(closer);
    }
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

} // namespace

// The core's services to its handlers, the panel and the game: the panel and its chat channel,
// chat notices, user links and lookups, web pages, the leave-message post and the main window's bid
// for attention.

#include "frame/base/ComponentContextHolder.h"
#include "frame/base/FrameStart.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/HtmlText.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/Quillet.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProcessCommandLine.h"
#include "platform/sys/Registry.h"
#include "platform/user/Attention.h"
#include "platform/user/Focus.h"
#include "platform/user/Input.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// The longest chat line the panel takes.
constexpr std::size_t kMaxChatHtml = 4095;
constexpr WORD kNoUser = 0xFFFF;
constexpr int kMaxLookers = 512;
constexpr int kMsgBoardSize = 113;

bool IsWebAddress(std::string_view url) {
    const auto startsWith = [url](std::string_view scheme) {
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return startsWith("http://") || startsWith("https://");
}

// The key's default value, or an empty string when the key can't be opened or read.
std::string ClassesRootValue(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return {};
    }
    char value[1024] = {};
    // One byte is held back, so the zeroed buffer still ends in a zero when the stored text has no
    // terminator of its own. A value too long for the buffer fails the query.
    DWORD size = sizeof(value) - 1;
    DWORD type = 0;
    const LONG result =
        RegQueryValueEx(handle, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? std::string(value, strnlen(value, sizeof(value))) : std::string();
}

// The program of the command registered to open ".htm" pages: its first word, quoted or not.
std::string HtmlOpenProgram() {
    const std::string htmlClass = ClassesRootValue(".htm");
    if (htmlClass.empty()) {
        return {};
    }
    // Two lookups are needed: ".htm" gives the name of a class, and that class's key holds the
    // command line.
    const std::string command = ClassesRootValue(htmlClass + "\\shell\\open\\command");
    const std::size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) {
        return {};
    }
    // Within quotes the program may contain spaces: "C:\My Apps\b.exe" -x gives C:\My Apps\b.exe.
    // Without a closing quote its end is unknown, so nothing is returned.
    if (command[start] == '"') {
        const std::size_t end = command.find('"', start + 1);
        return end == std::string::npos ? std::string() : command.substr(start + 1, end - start - 1);
    }
    // With no space after the program, find gives npos and substr simply takes the rest of the
    // string.
    return command.substr(start, command.find(' ', start) - start);
}

} // namespace

// A null panel leaves the one already set in place.
void CQuillet::SetRightView(IRightView* panel) {
    if (panel == nullptr) {
        return;
    }
    m_pPanel = panel;
    // The view's chat channel, when the panel has a chat view and the chat component is loaded.
    if (IChatChannel* channel = m_Chat.AttachView(m_pPanel->vtbl->GetChatView(m_pPanel))) {
        m_pPanel->vtbl->SetChatChannel(m_pPanel, channel);
    }
}

void CQuillet::OnPanelCollapsed(BOOL collapsed) {
    if (m_View != nullptr) {
        m_View->vtbl->OnPanelCollapsed(m_View, collapsed);
    }
}

void CQuillet::ShowSystemMessage(const char* text) {
    if (m_pPanel == nullptr || text == nullptr) {
        return;
    }
    std::string html = platform::FormatString("<font style='font-size:9pt' color='#%02x%02x%02x'>%s</font>",
                                              190, 220, 240, text);
    // The limit counts the markup too, and the cut falls between characters, so no two-byte GBK
    // character is left half.
    html.resize(platform::GbkPrefixLength(html, kMaxChatHtml));
    m_pPanel->vtbl->AppendChatHtml(m_pPanel, html.c_str());
}

void CQuillet::RequestAttention(BOOL flash) {
    if (m_FrameWindow == nullptr || !IsWindowVisible(m_FrameWindow) || GetActiveWindow() == m_FrameWindow) {
        return;
    }
    if (flash) {
        // FLASHW_TIMERNOFG keeps the window blinking until it comes to the foreground, so no count
        // is given; the zero timeout means the default blink rate.
        FLASHWINFO info{sizeof(FLASHWINFO), m_FrameWindow, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
        FlashWindowEx(&info);
        return;
    }
    // Going topmost and straight back lifts the window above the others without leaving it pinned
    // there.
    SetWindowPos(m_FrameWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetWindowPos(m_FrameWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(m_FrameWindow);
    SetActiveWindow(m_FrameWindow);
    // SW_SHOW would leave a minimised window minimised.
    ShowWindow(m_FrameWindow, IsIconic(m_FrameWindow) ? SW_RESTORE : SW_SHOW);
    // One click into the client area's corner gives the window the input too.
    POINT cursor{};
    POINT corner{0, 0};
    GetCursorPos(&cursor);
    ClientToScreen(m_FrameWindow, &corner);
    // mouse_event clicks wherever the cursor is, so the cursor goes to the corner first and
    // returns to its saved place afterwards.
    SetCursorPos(corner.x, corner.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    SetCursorPos(cursor.x, cursor.y);
}

int CQuillet::OpenWebPage(const char* url) {
    return url != nullptr ? OpenUrlWithShow(url, SW_SHOWMAXIMIZED) : 0;
}

// Gives a value above 32 when the page was handed on, 0 for a refused address, and otherwise
// ShellExecute's own error code, even when the second way of opening fails as well.
int CQuillet::OpenUrlWithShow(const char* url, int show) {
    // Only web addresses open, and each as one argument: never a path, another scheme or a command.
    if (url == nullptr || !IsWebAddress(url)) {
        return 0;
    }
    const int result = static_cast<int>(
        reinterpret_cast<INT_PTR>(ShellExecute(m_FrameWindow, "open", url, nullptr, nullptr, show)));
    if (result > 32) {
        return result;
    }
    // The program registered for ".htm" pages, with the address as its one argument.
    const std::string program = HtmlOpenProgram();
    if (program.empty()) {
        return result;
    }
    // The program comes first again because a started program expects its own name as the first
    // argument. CreateProcess takes a writable buffer, hence the non-const string.
    std::string commandLine =
        platform::QuoteCommandLineArgument(program) + " " + platform::QuoteCommandLineArgument(url);
    STARTUPINFO startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process{};
    if (!CreateProcess(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        return result;
    }
    // Closing the handles doesn't end the program; keeping them would leak two for each page
    // opened this way.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // ShellExecute's successes lie above 32, so callers can test both ways of opening alike.
    return 33;
}

WORD CQuillet::FindUserIndexByName(const char* name) {
    if (name == nullptr) {
        return kNoUser;
    }
    // Seats are searched before spectators, and the first seat with the name settles it: if its
    // player isn't present, the answer is kNoUser and the spectators aren't searched.
    for (int chair = 0; chair < m_UserList.GetChairCount(); ++chair) {
        CClientUserInfo* seat = nullptr;
        if (m_UserList.GetChairUser(chair, &seat) && std::strcmp(seat->GetUserName(nullptr, 0), name) == 0) {
            return seat->IsPresentPlayer() ? seat->GetUserIndex() : kNoUser;
        }
    }
    WORD lookers[kMaxLookers];
    const int count = m_UserList.ListLookers(-1, lookers, kMaxLookers);
    for (int i = 0; i < count; ++i) {
        CClientUserInfo* user = nullptr;
        if (m_UserList.FindUser(lookers[i], &user) && std::strcmp(user->GetUserName(nullptr, 0), name) == 0) {
            return lookers[i];
        }
    }
    return kNoUser;
}

// The buffer stays untouched when the user isn't found, so a caller that reads it regardless must
// fill it beforehand.
void CQuillet::FormatUserLink(char* buffer, int size, WORD userIndex, COLORREF colour) {
    CClientUserInfo* user = nullptr;
    if (buffer == nullptr || size <= 0 || !m_UserList.FindUser(userIndex, &user)) {
        return;
    }
    platform::CopyGbk(buffer, static_cast<std::size_t>(size),
                      frame::UserLinkHtml(user->GetUserID(), user->GetUserName(nullptr, 0), GetRValue(colour),
                                          GetGValue(colour), GetBValue(colour)));
}

// Spectators are numbered from 0 by their place in the list. One whose record can't be found is
// skipped but keeps its number: with the second of three gone, the lines show 0 and 2.
void CQuillet::ListSpectators() {
    if (m_pPanel == nullptr) {
        return;
    }
    WORD lookers[kMaxLookers];
    const int count = m_UserList.ListLookers(-1, lookers, kMaxLookers);
    for (int i = 0; i < count; ++i) {
        CClientUserInfo* user = nullptr;
        if (!m_UserList.FindUser(lookers[i], &user)) {
            continue;
        }
        const std::string line =
            platform::FormatString("<font color='#bcbcbc'>Spectator %d:%s</font>", i,
                                   frame::EscapeHtml(user->GetUserName(nullptr, 0)).c_str());
        m_pPanel->vtbl->AppendChatHtml(m_pPanel, line.c_str());
    }
}

void CQuillet::RepaintGameWindow() {
    if (m_GameWindow != nullptr && IsWindowVisible(m_GameWindow)) {
        InvalidateRect(m_GameWindow, nullptr, FALSE);
    }
}

// 0 stands both for no local user and for a negative table ID, so PostLeaveMessage tests for the
// user itself.
int CQuillet::GetLocalTableID() {
    const CClientUserInfo* local = LocalUser();
    return local != nullptr ? std::max(local->GetTableID(), 0) : 0;
}

void CQuillet::PostLeaveMessage(BYTE kind, BYTE choice) {
    if (LocalUser() == nullptr) {
        return;
    }
    BYTE record[kMsgBoardSize] = {};
    const WORD table = static_cast<WORD>(GetLocalTableID());
    record[1] = kind;
    // The table goes low byte first: table 300 is 0x012C, so byte 2 holds 0x2C and byte 3 holds
    // 0x01.
    record[2] = LOBYTE(table);
    record[3] = HIBYTE(table);
    record[40] = choice;
    SendCmd(IPC_CMD_LEAVE_MESSAGE, record, sizeof(record));
}

const char* CQuillet::LearnRoomName() {
    const HWND room = reinterpret_cast<HWND>(static_cast<INT_PTR>(frame::StartValues().roomWindow));
    // The control is created once and kept. If that fails, the name known so far is returned and
    // the next call tries again.
    if (!m_RoomControl.IsLoaded() && !m_RoomControl.Create(room)) {
        return m_szRoomName;
    }
    tagRoomGameInfo info{};
    if (m_RoomControl.GetInterface()->GetRoomInfo(&info)) {
        const std::string name = frame::PayloadText(reinterpret_cast<const BYTE*>(info.szRoomName),
                                                    sizeof(info.szRoomName), sizeof(m_szRoomName) - 1);
        // An empty answer doesn't wipe a name learned earlier.
        if (!name.empty()) {
            platform::CopyGbk(m_szRoomName, name);
        }
    }
    return m_szRoomName;
}

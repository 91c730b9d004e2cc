// A lobby process for the voice road: a hidden control bar as after a log-on, which enters one room
// of a room server (as the game tree does) and keeps the lobby's one voice window; the voice agent
// is the component of the program folder, its proxy the folder's VoipBuddy.ini, its sound where
// SDL_AUDIODRIVER and the disk driver's files say.
//   voice_test_lobby PROGRAM_FOLDER DATA_FOLDER PORT USER_ID
// Reports on standard output, one a line (texts in GBK):
//   ready                          the room is ready
//   voice STATE BUTTONS STATUS     the voice window changed: its state, which of answer, hang up,
//                                  refuse, cancel and close show (1 or 0), and its status text
//   box TEXT                       a message box, answered with its default button
// Orders on standard input: "invite USER_ID" (the user menu's voice invitation), "click answer|
// hangup|refuse|cancel|close" (a button of the voice window), "phone DIGITS" (the user list's
// telephone call: the keypad's digit buttons and OK pressed), "quit".

#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/TreeKind.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/services/DlgPhoneNum.h"
#include "lobby/services/DlgVoip.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/WinThread.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"
#include "tests/lobby/room/LoopbackServerItem.h"

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr UINT WM_PRESS_KEYPAD = WM_APP + 0x71;

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string FolderOf(const char* linuxPath) {
    return platform::ToWindowsPath(linuxPath) + "\\";
}

const int kButtons[] = {CDlgVoip::kAnswer, CDlgVoip::kHangUp, CDlgVoip::kRefuse, CDlgVoip::kCancel,
                        CDlgVoip::kClose};

std::string Look(CDlgVoip& voice) {
    std::string line = "voice " + std::to_string(voice.GetState()) + " ";
    for (int id : kButtons) {
        CWnd* button = voice.m_hWnd != nullptr ? voice.GetDlgItem(id) : nullptr;
        line += button != nullptr && (button->GetStyle() & WS_VISIBLE) != 0 ? '1' : '0';
    }
    char status[160] = {};
    if (voice.m_hWnd != nullptr) {
        voice.GetDlgItemText(CDlgVoip::kStatus, status, sizeof status);
    }
    return line + " " + status;
}

// Presses the keypad's buttons once it is open (the posted message comes inside its modal loop).
class CKeypadPresser : public CWnd {
public:
    std::string m_strDigits;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PRESS_KEYPAD) {
            return CWnd::WindowProc(message, wParam, lParam);
        }
        HWND keypad = ::FindWindow(nullptr, "输入电话号码");
        if (keypad == nullptr) {
            PostMessage(WM_PRESS_KEYPAD); // not open yet
            return 0;
        }
        for (char digit : m_strDigits) {
            const int id = digit == '0' ? CDlgPhoneNum::kZero : CDlgPhoneNum::kOne + (digit - '1');
            ::SendMessage(keypad, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        }
        ::SendMessage(keypad, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
};

bool Obey(CDlgControlBar& bar, CKeypadPresser& presser, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    CRoomFormView* room = bar.GetCurrentRoom();
    if (verb == "invite" && room != nullptr) {
        DWORD userID = 0;
        words >> userID;
        room->GetVoip().InviteVoip(userID);
    } else if (verb == "click") {
        std::string which;
        words >> which;
        const std::pair<const char*, int> buttons[] = {{"answer", CDlgVoip::kAnswer},
                                                       {"hangup", CDlgVoip::kHangUp},
                                                       {"refuse", CDlgVoip::kRefuse},
                                                       {"cancel", CDlgVoip::kCancel},
                                                       {"close", CDlgVoip::kClose}};
        CDlgVoip& voice = bar.GetVoipWindow();
        for (const auto& [name, id] : buttons) {
            CWnd* button = voice.m_hWnd != nullptr ? voice.GetDlgItem(id) : nullptr;
            if (which == name && button != nullptr && (button->GetStyle() & WS_VISIBLE) != 0) {
                voice.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            }
        }
    } else if (verb == "phone" && room != nullptr) {
        words >> presser.m_strDigits;
        presser.PostMessage(WM_PRESS_KEYPAD);
        room->GetVoip().CallPhone();
    } else if (verb == "quit") {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: voice_test_lobby PROGRAM_FOLDER DATA_FOLDER PORT USER_ID\n", stderr);
        return 2;
    }
    platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, FolderOf(argv[1]));
    platform::CopyGbk(g_GlobalSettings.m_szDataFolder, FolderOf(argv[2]));
    g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
    g_GlobalSettings.m_LogonUser.dwUserID = static_cast<DWORD>(std::stoul(argv[4]));
    std::strcpy(g_GlobalSettings.m_LogonUser.szLogonKey, "secret");
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest& box) {
        Report("box " + box.text);
        return platform::MessageBoxDefaultButton(box.flags);
    });
    if (!CSocketLine::StartSockets()) {
        return 1;
    }
    CWnd host;
    host.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1024, 700, nullptr, nullptr);
    CNavigationDlg navigation;
    navigation.Create(&host);
    CDlgControlBar bar;
    bar.CreateBar(&host, &navigation);
    g_pRoomOwner = &bar;
    CKeypadPresser presser;
    presser.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    CTreeServer server(test::room::LoopbackServerItem(std::stoi(argv[3])), 0, 0);
    CMD_LS_KindItem kindItem{};
    platform::CopyGbk(kindItem.szKindName, "Tictac");
    CTreeKind kind(kindItem, 0);
    if (!bar.EnterRoom(&server, &kind, 0xFFFF, 255, 0, 0)) {
        return 1;
    }
    bool ready = false;
    std::string seen;
    std::string pending;
    for (bool running = true; running;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        CRoomFormView* room = bar.GetCurrentRoom();
        if (!ready && room != nullptr && room->GetState() == ROOM_STATE_READY) {
            ready = true;
            Report("ready");
        }
        const std::string look = Look(bar.GetVoipWindow());
        if (look != seen) {
            seen = look;
            Report(look);
        }
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, 10) <= 0) {
            continue;
        }
        char chunk[256];
        const ssize_t got = read(0, chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; running && (end = pending.find('\n')) != std::string::npos;) {
            running = Obey(bar, presser, pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    presser.DestroyWindow();
    bar.DestroyWindow();
    navigation.DestroyWindow();
    host.DestroyWindow();
    g_pRoomOwner = nullptr;
    return 0;
}

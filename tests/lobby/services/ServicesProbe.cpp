// A lobby process for looking at the lobby services as a person would: one room on a room
// server, whose windows open by order, shown on $DISPLAY with the X11 presenter.
//   services_probe PROGRAM_FOLDER DATA_FOLDER PORT [ACCOUNT USER_ID]
// Logs on as alice (20001) or the account given. Reports "ready" once the room is, and "box TEXT"
// for each message box (answered with its default button). Orders on standard input: "safebox",
// "transfer GAMEID NAME", "options COMMAND" (modal), "optionpage individual|security" (that page in
// an options dialog of its own), "mailbox" (the bar's receive-mail button),
// "mailstate" ("mail COUNT page P/N"), "mail NAME COINS TITLE" (the compose window filled and
// sent), "compose" (the bar's send-mail button), "composetitle [clear]" ("title TEXT"), "card" (the player's
// own card), "relations" (the marked players' manager), "relation GAMEID" (reports "relation GAMEID R" of the
// room's user), "partners NAME..." (recent partners 7001... on the user panel's last page), "sms ID" (an SMS
// window), "yes" (the next box is answered Yes), "quit". The room is the control bar's current room for the
// mail windows. The props client of the program folder is loaded as the lobby loads it at log-on, its bar in
// the room.

#include "lobby/app/LobbyResources.h"
#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/services/DlgFirendManage.h"
#include "lobby/services/DlgGlobalMessage.h"
#include "lobby/services/DlgMailGet.h"
#include "lobby/services/DlgMailSend.h"
#include "lobby/services/DlgMobileMessage.h"
#include "lobby/services/DlgMsgSystem.h"
#include "lobby/services/DlgRoomOptions.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/WinThread.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"
#include "tests/lobby/room/LoopbackServerItem.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

bool g_bAnswerYes = false; // the next box is answered Yes

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class CProbeOwner : public IRoomOwner {
public:
    BOOL AddRoom(CRoomFormView*) override { return TRUE; }
    BOOL CloseRoom(CRoomFormView* room) override { return room->CloseRoom(); }
    BOOL ActivateRoom(DWORD) override { return TRUE; }
    BOOL NavigatePlaceWeb(LPCSTR, int, int) override { return TRUE; }
    tagLogonProxy GetProxy() override { return {}; }
    void OnUpdateNotice(const tagUpdateNotice&) override {}
    void ReenterKind(DWORD) override {}
};

// The bar without its window: it owns the mail windows, which send through the probe's room.
class CProbeBar : public CDlgControlBar {
public:
    explicit CProbeBar(CRoomFormView& room) : m_Room(room) {}
    CRoomFormView* GetMailRoom() const override { return &m_Room; }

private:
    CRoomFormView& m_Room;
};

// One order; false for "quit".
bool Obey(CRoomFormView& room, CProbeBar& bar, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "safebox") {
        room.GetServices().ShowSafeBox();
    } else if (verb == "transfer") {
        DWORD gameID = 0;
        std::string name;
        words >> gameID >> name;
        room.GetServices().ShowTransferTo(gameID, platform::Utf8ToGbk(name).c_str());
    } else if (verb == "options") {
        UINT command = 0;
        words >> command;
        room.ShowRoomOptions(command);
        Say("options closed");
    } else if (verb == "optionpage") {
        // The personal or the security page, which have no row, shown in the options dialog where
        // the bar shows a page, for a person to look at them.
        std::string which;
        words >> which;
        static std::unique_ptr<CDlgRoomOptions> options;
        if (options) {
            options->DestroyWindow();
        }
        options = std::make_unique<CDlgRoomOptions>(nullptr);
        static tagRuleOptions rules;
        options->m_pageRule.SetRuleOption(rules, "Tictac");
        options->m_pageLobby.SetLobbyOption(g_LobbyOptions);
        options->m_pageIndividual.LoadUserInfo();
        tagSecurityOption security{};
        security.wFaceID = g_GlobalSettings.m_LogonUser.wFaceID;
        options->m_pageSecurity.SetSecurityOption(security);
        options->Create(CDlgRoomOptions::kTemplateId, nullptr);
        CDlgOptionBase* page = which == "security" ? static_cast<CDlgOptionBase*>(&options->m_pageSecurity)
                                                   : &options->m_pageIndividual;
        page->CreatePage(options.get());
        RECT client{};
        options->GetClientRect(&client);
        page->MoveWindow(120, 30, client.right - 126, client.bottom - 72, FALSE);
        options->GetBar().GetCurrentPage()->ShowWindow(SW_HIDE);
        page->ShowWindow(SW_SHOW);
        options->ShowWindow(SW_SHOW);
    } else if (verb == "mailbox") {
        bar.OnReceiveMail();
    } else if (verb == "mailstate") {
        const CDlgMailGet* mailBox = bar.GetMailBox();
        Say(mailBox == nullptr ? std::string("mail none")
                               : "mail " + std::to_string(mailBox->GetMails().size()) + " page " +
                                     std::to_string(mailBox->GetListPage().GetCurrentPage()) + "/" +
                                     std::to_string(mailBox->GetListPage().GetPageCount()));
    } else if (verb == "composetitle") {
        // The compose window's title as typed ("title TEXT", UTF-8); "composetitle clear" empties it.
        std::string clear;
        words >> clear;
        if (CDlgMailSend* compose = bar.GetMailSend()) {
            char title[128] = {};
            if (clear == "clear") {
                compose->SetDlgItemText(IDC_MAIL_SEND_TITLE, "");
            }
            compose->GetDlgItemText(IDC_MAIL_SEND_TITLE, title, sizeof(title));
            Say("title " + platform::GbkToUtf8(title));
        }
    } else if (verb == "compose") {
        bar.ShowMailSend(nullptr, 0);
    } else if (verb == "card") {
        bar.ShowMyInfo();
    } else if (verb == "mail") {
        std::string name, coins, title;
        words >> name >> coins >> title;
        bar.ShowMailSend(nullptr, 0);
        CDlgMailSend* compose = bar.GetMailSend();
        compose->SetDlgItemText(IDC_MAIL_SEND_RECIPIENT, platform::Utf8ToGbk(name).c_str());
        compose->SetDlgItemText(IDC_MAIL_SEND_TITLE, platform::Utf8ToGbk(title).c_str());
        compose->SetDlgItemText(IDC_MAIL_SEND_COINS, coins.c_str());
        compose->OnSend();
    } else if (verb == "relations") {
        g_FirendManage.ShowManager(room.GetParent());
    } else if (verb == "relation") {
        DWORD gameID = 0;
        words >> gameID;
        const CUserItem* user = room.GetUserManage().FindUserById(gameID);
        Say("relation " + std::to_string(gameID) + " " +
            (user != nullptr ? std::to_string(user->m_cbRelation) : "-"));
    } else if (verb == "partners") {
        DWORD gameID = 7001;
        for (std::string name; words >> name; ++gameID) {
            tagRecentGameUser row{};
            row.dwUserID = gameID;
            platform::CopyGbk(row.szName, name);
            platform::CopyGbk(row.szKindName, "Tictac");
            platform::CopyGbk(row.szRoomName, room.GetRoomName());
            platform::CopyGbk(row.szTime, "2026-12-16 06:30:00");
            MsgSystem().AddRecentUser(row, FALSE);
        }
        room.GetUserList().ShowListPage(3);
    } else if (verb == "yes") {
        g_bAnswerYes = true;
    } else if (verb == "sms") {
        int messageID = 0;
        words >> messageID;
        (new CDlgMobileMessage(1, nullptr))->ShowShortMessage(messageID);
    }
    return verb != "quit";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: services_probe PROGRAM_FOLDER DATA_FOLDER PORT [ACCOUNT USER_ID]\n", stderr);
        return 2;
    }
    const std::string program = platform::ToWindowsPath(argv[1]) + "\\";
    platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, program);
    platform::CopyGbk(g_GlobalSettings.m_szDataFolder, platform::ToWindowsPath(argv[2]) + "\\");
    platform::CopyGbk(g_GlobalSettings.m_szSkinFolder, program + "Skin\\Default");
    g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
    g_GlobalSettings.m_LogonUser.dwUserID = argc >= 6 ? static_cast<DWORD>(std::stoul(argv[5])) : 20001;
    platform::CopyGbk(g_GlobalSettings.m_LogonUser.szAccount, argc >= 6 ? argv[4] : "alice");
    std::strcpy(g_GlobalSettings.m_LogonUser.szLogonKey, "secret");
    CProbeOwner owner;
    g_pRoomOwner = &owner;
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest& box) {
        Say("box " + box.text);
        if (g_bAnswerYes) {
            g_bAnswerYes = false;
            return IDYES;
        }
        return platform::MessageBoxDefaultButton(box.flags);
    });
    platform::display::InstallPresenter();
    RegisterLobbyResources(); // the lobby's hand cursor among them
    // The faces, as the lobby loads them: the option pages and the cards show them.
    CLogoResourceHelper logo;
    logo.Create();
    CSettingsComponents components;
    g_GlobalSettings.SetComponents(&components);
    g_GlobalSettings.InitPropsClient();
    if (!CSocketLine::StartSockets()) {
        return 1;
    }
    CWnd page;
    page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr);
    CTreeServer server(test::room::LoopbackServerItem(std::stoi(argv[3])), 0, 0);
    CRoomFormView room(&server, "Tictac");
    if (!room.CreateRoom(&page)) {
        return 1;
    }
    CProbeBar bar(room);
    g_pControlBar = &bar;
    CDlgGlobalMessage toast;
    g_GlobalSettings.SetNoticeToast(&toast);
    room.MoveWindow(0, 0, 1024, 700);
    room.ShowWindow(SW_SHOW);
    bool ready = false;
    std::string pending;
    for (bool running = true; running;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // As the lobby's own loop: the dialogs see their keys first, typed keys become text.
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        if (!ready && room.GetState() == ROOM_STATE_READY) {
            ready = true;
            Say("ready");
        }
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, 10) <= 0) {
            continue;
        }
        char chunk[256];
        const ssize_t got = read(0, chunk, sizeof(chunk));
        if (got <= 0) {
            break;
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; running && (end = pending.find('\n')) != std::string::npos;) {
            running = Obey(room, bar, pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    g_GlobalSettings.SetNoticeToast(nullptr);
    g_pControlBar = nullptr;
    return 0;
}

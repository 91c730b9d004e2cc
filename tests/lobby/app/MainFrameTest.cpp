#include "lobby/app/MainFrame.h"
#include "components/YixModule/FriendPanel.h"
#include "lobby/app/TessivoApp.h"
#include "lobby/bar/ControlBarParts.h"
#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/DlgPswCard.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/FriendThread.h"
#include "platform/controls/ListBoxTypes.h"
#include "platform/controls/MenuApi.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/user/HotKeys.h"
#include "platform/user/Presenter.h"
#include "platform/user/TrayIcons.h"
#include "platform/user/User.h"
#include "platform/user/VirtualKeys.h"
#include "tests/lobby/components/OutsideProbe.h"
#include "tests/lobby/room/LoopbackServerItem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using lobby::CMainFrame;

namespace {

void Pump() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The lobby's settings loaded from temporary folders, and its main window created as start-up
// creates it: hidden, with the lobby's class.
class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() {
        // Windows of the lobby's class in other processes are out of this test's sight.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        m_savedRuntime = runtime ? runtime : "";
        std::filesystem::create_directories(m_folders.Linux("run"));
        ::chmod(m_folders.Linux("run").c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", m_folders.Linux("run").c_str(), 1);
        std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/Tamsel.so",
                                        m_folders.Linux("program/Tamsel.so"));
        g_GlobalSettings.SetComponents(&m_components);
        EXPECT_TRUE(g_GlobalSettings.Load());
        g_GlobalSettings.m_LogonUser = tagLogonUserInfo{};
        g_GlobalSettings.m_bExitPage = 0;
        EXPECT_TRUE(CTessivoApp::RegisterMainWindowClass(nullptr));
    }
    ~MainFrameTest() override {
        if (m_frame != nullptr && ::IsWindow(m_hwnd)) {
            m_frame->DestroyWindow();
        }
        m_components.ReleaseComponents();
        g_GlobalSettings.SetComponents(nullptr);
        ::unsetenv("PLATFORM_BROWSER_LAUNCHER");
        if (m_savedRuntime.empty()) {
            ::unsetenv("XDG_RUNTIME_DIR");
        } else {
            ::setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1);
        }
    }

    CMainFrame* Create() {
        m_frame = static_cast<CMainFrame*>(RUNTIME_CLASS(CMainFrame)->CreateObject());
        EXPECT_TRUE(
            m_frame->CreateEx(0, MAIN_WINDOW_CLASS, "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr, nullptr));
        m_hwnd = m_frame->GetSafeHwnd();
        return m_frame;
    }
    // The game list's last kinds packet, as the log-on server ends it: the lobby view is logged on.
    void LogOn() {
        CPlaceFormView* view = m_frame->ControlBar().GetPlaceView();
        ASSERT_NE(view, nullptr);
        const DWORD lastKinds = LS_MAIN_SERVER_LIST | static_cast<DWORD>(LS_SUB_LIST_KIND) << 8;
        view->GetLink().OnSocketRead(lastKinds, nullptr, 0, &view->GetSocketLine());
        ASSERT_TRUE(view->IsLoggedOn());
        Pump();
    }
    bool HasTrayIcon() const {
        for (const auto& icon : platform::user::TrayIcons()) {
            if (icon.hwnd == m_hwnd && icon.id == TRAY_ICON_ID) {
                return true;
            }
        }
        return false;
    }
    static void PressBossKey() {
        platform::user::InjectKey(VK_MENU, true);
        platform::user::InjectKey(VK_F12, true);
        platform::user::InjectKey(VK_F12, false);
        platform::user::InjectKey(VK_MENU, false);
        Pump();
    }
    // A browser launcher that writes each address it is given as a line of a file.
    std::string InstallLauncher() {
        const std::string script = m_folders.Linux("launcher.sh");
        const std::string log = m_folders.Linux("opened.txt");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
        ::chmod(script.c_str(), 0700);
        ::setenv("PLATFORM_BROWSER_LAUNCHER", script.c_str(), 1);
        return log;
    }
    // The file's lines once it holds `count` of them (waiting at most 5 seconds).
    static std::vector<std::string> WaitForLines(const std::string& path, std::size_t count) {
        std::vector<std::string> lines;
        for (int i = 0; i < 500; ++i) {
            lines.clear();
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);) {
                lines.push_back(line);
            }
            if (lines.size() >= count) {
                break;
            }
            ::usleep(10000);
        }
        return lines;
    }

    test::TempFolders m_folders;
    std::string m_savedRuntime;
    CSettingsComponents m_components;
    CMainFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
};

TEST_F(MainFrameTest, CreatedHiddenWithTitleIconsTrayIconAndSmallestSize) {
    CMainFrame* frame = Create();
    EXPECT_FALSE(frame->IsWindowVisible());
    char title[64]{};
    frame->GetWindowText(title, sizeof(title));
    EXPECT_STREQ("Vantorio (2012.1.2)", title);
    EXPECT_TRUE(HasTrayIcon());
    EXPECT_EQ(m_hwnd, FindWindow(MAIN_WINDOW_CLASS, nullptr));
    MINMAXINFO info{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(800, info.ptMinTrackSize.x);
    EXPECT_EQ(540, info.ptMinTrackSize.y);
    COPYDATASTRUCT data{};
    EXPECT_EQ(FALSE, frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
    frame->DestroyWindow();
    EXPECT_FALSE(HasTrayIcon()); // removed when the window goes
}

TEST_F(MainFrameTest, BossKeyBeforeLogOnKeepsTheWindowHidden) {
    CMainFrame* frame = Create();
    PressBossKey();
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_TRUE(HasTrayIcon());
    // The tray's double click does not show it either before a log-on.
    EXPECT_EQ(1, frame->SendMessage(WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_LBUTTONDBLCLK));
    EXPECT_FALSE(frame->IsWindowVisible());
}

TEST_F(MainFrameTest, BossKeyAfterLogOnHidesWithoutTrayIconAndShowsMaximisedWithIt) {
    CMainFrame* frame = Create();
    LogOn();
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    PressBossKey();
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_FALSE(HasTrayIcon());
    PressBossKey();
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(HasTrayIcon());

    // A restarted tray gets the icon again, unless the boss key hid it.
    platform::user::TrayRestarted();
    Pump();
    EXPECT_TRUE(HasTrayIcon());
    PressBossKey();
    platform::user::TrayRestarted();
    Pump();
    EXPECT_FALSE(HasTrayIcon());
}

TEST_F(MainFrameTest, AfterSwitchingTheUserNeitherTheTrayNorTheBossKeyShowsAnEmptyLobby) {
    CMainFrame* frame = Create();
    LogOn();
    g_GlobalSettings.m_LogonUser.dwUserID = 42; // the record outlives the log-out
    ASSERT_TRUE(frame->ControlBar().SwitchUser(FALSE));
    Pump();
    EXPECT_FALSE(frame->ControlBar().IsLoggedOn());
    frame->ShowWindow(SW_HIDE);
    EXPECT_EQ(1, frame->SendMessage(WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_LBUTTONDBLCLK));
    EXPECT_FALSE(frame->IsWindowVisible());
    PressBossKey();
    EXPECT_FALSE(frame->IsWindowVisible());
}

// While a switch of the user is under way (its question is open) another switch is not started; the
// refused switch leaves the flag clear, so the next one runs.
TEST_F(MainFrameTest, ASwitchOfTheUserIsNotStartedAgainWhileItRuns) {
    CMainFrame* frame = Create();
    LogOn();
    std::vector<BOOL> nested;
    int answer = IDNO;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest&) {
        nested.push_back(frame->ControlBar().SwitchUser(TRUE));
        return answer;
    });
    EXPECT_FALSE(frame->ControlBar().SwitchUser(TRUE));
    EXPECT_EQ(nested, std::vector<BOOL>{FALSE}) << "the nested switch asked or ran";
    EXPECT_FALSE(frame->ControlBar().GetPlaceView()->IsSwitchingUser());
    EXPECT_TRUE(frame->ControlBar().IsLoggedOn());
    answer = IDYES;
    EXPECT_TRUE(frame->ControlBar().SwitchUser(TRUE));
    EXPECT_EQ(nested.size(), 2u);
    EXPECT_FALSE(frame->ControlBar().GetPlaceView()->IsSwitchingUser());
    EXPECT_FALSE(frame->ControlBar().IsLoggedOn());
    platform::SetMessageBoxResponder({});
    Pump();
}

// After a log-on with a password card, switching the user leaves nothing of that account's secrets
// in the logged-on record for the next account to carry: not the key, not the card's challenge or
// answer.
TEST_F(MainFrameTest, SwitchingTheUserWipesTheKeyAndTheCardTextsOfTheRecord) {
    CMainFrame* frame = Create();
    LogOn();
    tagLogonUserInfo& record = g_GlobalSettings.m_LogonUser;
    std::strcpy(record.szLogonKey, "secret-key");
    std::strcpy(record.szPasswordCard[0], "A3 C7 F1");
    std::strcpy(record.szPasswordCard[1], "429617");
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return IDYES; });
    EXPECT_TRUE(frame->ControlBar().SwitchUser(TRUE));
    platform::SetMessageBoxResponder({});
    EXPECT_FALSE(frame->ControlBar().IsLoggedOn());
    EXPECT_EQ(std::string(record.szLogonKey), "");
    EXPECT_EQ(std::string(record.szPasswordCard[0]), "");
    EXPECT_EQ(std::string(record.szPasswordCard[1]), "");
    Pump();
}

// Switching the user forgets the one before: his id and values leave the record and his card goes,
// so a click where his avatar was asks for a log-on instead of showing his card.
TEST_F(MainFrameTest, AfterSwitchingTheUserTheAvatarsPlaceOpensNoCardOfTheUserBefore) {
    CMainFrame* frame = Create();
    LogOn();
    tagLogonUserInfo& record = g_GlobalSettings.m_LogonUser;
    record.dwUserID = 20001;
    std::strcpy(record.szAccount, "alice");
    std::strcpy(record.szSignature, "alice's words");
    CDlgControlBar& bar = frame->ControlBar();
    bar.SetLoggedOn(TRUE);
    std::vector<std::string> boxes;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        boxes.push_back(box.text);
        return IDYES;
    });
    EXPECT_EQ(bar.ShowMyInfo(), 1) << "alice's card while she is logged on";
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(bar.SwitchUser(FALSE));
    Pump();
    EXPECT_EQ(record.dwUserID, 0u);
    EXPECT_EQ(std::string(record.szAccount), "");
    EXPECT_EQ(std::string(record.szSignature), "");
    const POINT avatar{(controlbar::kAvatarRect.left + controlbar::kAvatarRect.right) / 2,
                       (controlbar::kAvatarRect.top + controlbar::kAvatarRect.bottom) / 2};
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(avatar.x, avatar.y));
    Pump();
    EXPECT_EQ(boxes, std::vector<std::string>{"你还没有登录，请先登录游戏广场！"});
    EXPECT_EQ(bar.ShowMyInfo(), 0) << "no card is shown";
    platform::SetMessageBoxResponder({});
}

// The card window of the road's log-on, answered from inside its own modal loop by a timer of the
// main window.
CDlgPswCard* g_pCardToAnswer = nullptr;

void AnswerTheCard(HWND, UINT, UINT_PTR, DWORD) {
    if (g_pCardToAnswer != nullptr && g_pCardToAnswer->m_hWnd != nullptr) {
        g_pCardToAnswer->SetDlgItemText(IDC_PSWCARD_ANSWER, "123456");
        g_pCardToAnswer->SendMessage(WM_COMMAND, IDOK, 0);
    }
}

// The whole road against the test log-on server: a log-on that the server asks a password card for,
// 切换用户帐号 through the bar, and the next account's log-on, which asks none. The next account's
// record carries nothing of the card, nor does the lobby view's card window.
TEST_F(MainFrameTest, AfterACardLogOnAndASwitchTheNextAccountCarriesNoCard) {
    ASSERT_TRUE(CSocketLine::StartSockets());
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py",
                               "--no-extras", "--log", m_folders.Linux("server.log")});
    int port = 0;
    ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
    CMainFrame* frame = Create();
    CPlaceFormView* view = frame->ControlBar().GetPlaceView();
    ASSERT_NE(view, nullptr);
    view->GetLink().SetLogonPort(static_cast<WORD>(port));
    const auto logOn = [&](LPCSTR account) {
        ASSERT_TRUE(test::PumpUntil([&] {
            CDlgLogonEx* window = view->GetLogonDialog();
            return window != nullptr && window->m_hWnd != nullptr && window->IsWindowVisible();
        }));
        CDlgLogonEx& window = *view->GetLogonDialog();
        window.GetDlgItem(IDC_LOGON_SERVER)->SetWindowText("127.0.0.1");
        window.GetDlgItem(IDC_LOGON_ACCOUNT)->SetWindowText(account);
        window.SetDlgItemText(IDC_LOGON_PASSWORD, "secret");
        window.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(test::PumpUntil([&] { return frame->ControlBar().IsLoggedOn() != FALSE; }, 20000))
            << account;
    };
    const tagLogonUserInfo& record = g_GlobalSettings.m_LogonUser;

    g_pCardToAnswer = &view->GetPswCard();
    ::SetTimer(m_hwnd, 77, 20, &AnswerTheCard);
    logOn("carduser");
    ::KillTimer(m_hwnd, 77);
    g_pCardToAnswer = nullptr;
    EXPECT_EQ(record.dwUserID, 20004u);
    EXPECT_EQ(std::string(record.szPasswordCard[0]), "A1B2C3") << "the card of this log-on";
    EXPECT_EQ(std::string(record.szPasswordCard[1]), "123456");
    EXPECT_EQ(std::string(view->GetPswCard().GetAnswer()), "") << "the card window keeps no answer";

    ASSERT_TRUE(frame->ControlBar().SwitchUser(FALSE));
    EXPECT_FALSE(frame->ControlBar().IsLoggedOn());
    EXPECT_EQ(std::string(record.szPasswordCard[0]), "");
    EXPECT_EQ(std::string(record.szPasswordCard[1]), "");
    EXPECT_EQ(std::string(record.szLogonKey), "");

    logOn("alice");
    EXPECT_EQ(record.dwUserID, 20001u);
    EXPECT_EQ(std::string(record.szPasswordCard[0]), "") << "the card of the account before";
    EXPECT_EQ(std::string(record.szPasswordCard[1]), "");
    EXPECT_EQ(std::string(view->GetPswCard().GetChallenge()), "");
    EXPECT_EQ(std::string(view->GetPswCard().GetAnswer()), "");
    Pump();
}

TEST_F(MainFrameTest, ANewInstantMessageFlashesTheMessageIconUntilTheDoubleClick) {
    CMainFrame* frame = Create();
    LogOn();
    frame->ShowWindow(SW_HIDE);
    auto icon = [this] {
        for (const auto& entry : platform::user::TrayIcons()) {
            if (entry.hwnd == m_hwnd) {
                return std::make_pair(static_cast<const void*>(entry.picture.get()), entry.tip);
            }
        }
        return std::make_pair(static_cast<const void*>(nullptr), std::string());
    };
    const void* normal = icon().first;
    frame->ControlBar().SendMessage(WM_YIX_NEW_MESSAGE, 20001, 0);
    Pump();
    EXPECT_TRUE(frame->IsNoticePending());
    EXPECT_EQ(icon().second, "接收消息");
    const void* message = icon().first;
    EXPECT_NE(message, normal);
    // The flash: each tick of timer 12 swaps the icons, the tip stays.
    frame->SendMessage(WM_TIMER, 12, 0);
    EXPECT_EQ(icon().first, normal);
    EXPECT_EQ(icon().second, "接收消息");
    frame->SendMessage(WM_TIMER, 12, 0);
    EXPECT_EQ(icon().first, message);
    EXPECT_EQ(1, frame->SendMessage(WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_LBUTTONDBLCLK));
    EXPECT_FALSE(frame->IsNoticePending());
    EXPECT_EQ(icon().second, "Vantorio");
}

TEST_F(MainFrameTest, TheNavigationMenusTheDeferredDeleteAndTheDockingRequest) {
    CMainFrame* frame = Create();
    std::vector<std::vector<UINT>> menus;
    platform::SetMenuResponder([&](const platform::MenuRequest& request) {
        std::vector<UINT> ids;
        for (const auto& item : request.items) {
            ids.push_back(item.id);
        }
        menus.push_back(ids);
        return 0u;
    });
    const auto clicks = [](LPCSTR key) {
        return g_SettingsFiles.ReadDirIniInt("ClickStat.ini", "ClickInfo", key, 0, TRUE);
    };
    // WM_USER+162: the navigation bar's service menu at the message's point, counted as "A18".
    frame->SendMessage(WM_MAIN_SERVICE_MENU, 0, MAKELPARAM(100, 100));
    Pump();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<UINT>{32881, 32882, 32883, 32885}));
    EXPECT_EQ(clicks("A18"), 1);
    EXPECT_EQ(clicks("A19"), 0);
    // WM_USER+161: the configurable menu, counted as "A19".
    m_folders.Write("config/Vantorio/NavigationV2.ini",
                    "[Menu]\r\nMenuName0=Home\r\nMenuUrl0=http://a/0\r\n");
    frame->SendMessage(WM_MAIN_WEB_MENU, 0, MAKELPARAM(100, 100));
    Pump();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1], std::vector<UINT>{1});
    EXPECT_EQ(clicks("A19"), 1);
    EXPECT_EQ(clicks("A18"), 1);
    platform::SetMenuResponder({});
    // WM_USER+501 with something that is no room: answered, nothing deleted.
    int notARoom = 0;
    EXPECT_EQ(1, frame->SendMessage(WM_ROOM_DELETE, reinterpret_cast<WPARAM>(&notARoom), 0));
    EXPECT_EQ(1, frame->SendMessage(WM_ROOM_DELETE, 0, 0));
    // A room closed earlier goes with the message; the same message again finds no room and deletes
    // nothing a second time.
    CTreeServer server(test::room::LoopbackServerItem(1), 0, 0);
    auto* room = new CRoomFormView(&server, "Tictac");
    ASSERT_TRUE(CRoomFormView::IsValidRoom(room));
    EXPECT_EQ(1, frame->SendMessage(WM_ROOM_DELETE, reinterpret_cast<WPARAM>(room), 0));
    EXPECT_FALSE(CRoomFormView::IsValidRoom(room));
    EXPECT_EQ(1, frame->SendMessage(WM_ROOM_DELETE, reinterpret_cast<WPARAM>(room), 0));
    // WM_USER+41 without the instant-messaging thread: nothing to dock, nothing breaks.
    frame->SendMessage(WM_MAIN_DOCK_FRIENDS, 0, 0);
    EXPECT_TRUE(::IsWindow(m_hwnd));
}

// WM_USER+41, which the bar sends once the instant-messaging module has logged on: the friend
// window goes beside the page area, its right edge on the page's, its point 60 pixels below the
// page's middle (the window's own placement puts that point 290 pixels below its top).
TEST_F(MainFrameTest, TheDockingRequestPlacesTheFriendWindowBesideThePage) {
    std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/YixModule.so",
                                    m_folders.Linux("program/YixModule.so"));
    CMainFrame* frame = Create();
    frame->SetWindowPos(nullptr, 40, 30, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    RECT page{};
    frame->GetClientRect(&page);
    RECT bar{};
    frame->ControlBar().GetWindowRect(&bar);
    page.top += bar.bottom - bar.top;
    frame->ClientToScreen(&page);
    const LONG middle = (page.bottom - page.top) / 2 + page.top + 60;

    g_GlobalSettings.m_LogonUser.dwUserID = 20001;
    frame->ControlBar().StartYixThread();
    ASSERT_TRUE(frame->ControlBar().IsYixThreadRunning());
    RECT placed{};
    const bool docked = test::PumpUntil([&] {
        HWND friends = frame->ControlBar().GetYixFriendWindow();
        return friends != nullptr && ::GetWindowRect(friends, &placed) && placed.right == page.right &&
               placed.top == middle - 290;
    });
    EXPECT_TRUE(docked) << "placed at " << placed.left << "," << placed.top << "-" << placed.right << ","
                        << placed.bottom << "; the page ends at x " << page.right << ", its point is at y "
                        << middle;
    frame->ControlBar().StopYixThread(2000);
    EXPECT_FALSE(frame->ControlBar().IsYixThreadRunning());
}

// This lobby (its main window, bar and instant-messaging thread) and another player's module, both
// on the test IM server. His friend request reaches this lobby's friend window as a request it
// accepts, after which each lists the other; his line makes the tray icon flash, and the tray's
// double click shows the waiting line in the friend window.
TEST_F(MainFrameTest, AFriendsRequestAndLineReachTheLobbyThroughTheIMServer) {
    std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/YixModule.so",
                                    m_folders.Linux("program/YixModule.so"));
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/im_server/im_server.py",
                               "--name", "20001=阿明", "--name", "20002=小黑"});
    int port = 0;
    ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
    const std::string settings = platform::ResolvePath(platform::UserDataFolder() + "\\YixModule.ini");
    std::ofstream(settings) << "[Server]\nPort=" << port
                            << "\n[Chat]\nLine=今晚来一局？\n[Names]\n20001=阿明\n20002=小黑\n";
    CMainFrame* frame = Create();
    LogOn();
    g_GlobalSettings.m_LogonUser.dwUserID = 20001;
    CDlgControlBar& bar = frame->ControlBar();
    bar.StartYixThread();
    ASSERT_TRUE(test::PumpUntil([&] { return bar.IsYixOnline() != FALSE; }));
    EXPECT_TRUE(server.WaitLine("- LOGON 20001", nullptr, 20000));
    class : public IYixModuleNotify {
        void OnLogonResult(int) override {}
        void OnStatusChange(int) override {}
        void OnNewMessage(WPARAM, LPARAM) override {}
        void OnClubMessage(int, LPCSTR, LPCSTR, int) override {}
        void OnClubDeclaration(int, LPCSTR) override {}
        void OnEnterRoom(DWORD, DWORD, int) override {}
        void OnQuit(int) override {}
    } quiet;
    CFriendThread other(20002, "secret", &quiet);
    ASSERT_TRUE(other.CreateThread());
    EXPECT_TRUE(server.WaitLine("- LOGON 20002", nullptr, 20000));
    const HWND friends = bar.GetYixFriendWindow();
    const HWND panel = ::FindWindowEx(friends, nullptr, "YixFriendPanel", nullptr);
    ASSERT_NE(panel, nullptr);
    const auto rows = [](HWND window, int id) {
        std::vector<std::string> texts;
        const HWND list = ::GetDlgItem(window, id);
        for (LRESULT row = 0; row < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++row) {
            char text[128]{};
            ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    };

    EXPECT_TRUE(other.CallModule([](IYixModuleCtrl& module) { module.AddFriend(20001, 0, "一起玩"); }));
    EXPECT_TRUE(test::PumpUntil([&] {
        return rows(panel, IDC_YIX_LIST) ==
               std::vector<std::string>{"★ 小黑 请求加为好友：一起玩 (双击接受)"};
    }));
    ::SendMessage(::GetDlgItem(panel, IDC_YIX_LIST), LB_SETCURSEL, 0, 0);
    ::SendMessage(panel, WM_COMMAND, MAKEWPARAM(IDC_YIX_LIST, LBN_DBLCLK), 0);
    EXPECT_TRUE(server.WaitLine("20001 ACCEPT 20002", nullptr, 10000));
    EXPECT_TRUE(test::PumpUntil(
        [&] { return rows(panel, IDC_YIX_LIST) == std::vector<std::string>{"● 小黑 (在线)"}; }));
    bool mutual = false;
    EXPECT_TRUE(test::PumpUntil([&] {
        other.CallModule([&](IYixModuleCtrl& module) { mutual = module.IsFriend(20001) != FALSE; });
        return mutual;
    }));

    // His line: the tray's message icon flashes while the friend window stays hidden.
    EXPECT_FALSE(::IsWindowVisible(friends));
    ASSERT_TRUE(other.PostOpenChat(20001, "阿明"));
    EXPECT_TRUE(test::PumpUntil([&] { return frame->IsNoticePending() != FALSE; }));
    EXPECT_FALSE(::IsWindowVisible(friends));
    EXPECT_EQ(1, frame->SendMessage(WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_LBUTTONDBLCLK));
    EXPECT_FALSE(frame->IsNoticePending());
    EXPECT_TRUE(test::PumpUntil([&] { return ::IsWindowVisible(friends) != FALSE; }));
    EXPECT_EQ(rows(panel, IDC_YIX_HISTORY), std::vector<std::string>{"小黑：今晚来一局？"});
    other.PostThreadMessage(WM_QUIT, 0, 0);
    other.Join();
    bar.StopYixThread(2000);
    std::filesystem::remove(settings);
}

TEST_F(MainFrameTest, AConfiguredSecondBossKeyActsBesideAltF12) {
    g_GlobalSettings.WriteIniInt(INI_KIND_USER, "HotKey", "KeyModifiers", static_cast<int>(MOD_CONTROL));
    g_GlobalSettings.WriteIniInt(INI_KIND_USER, "HotKey", "KeyVirtual", VK_F2);
    CMainFrame* frame = Create();
    LogOn();
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    platform::user::InjectKey(VK_CONTROL, true);
    platform::user::InjectKey(VK_F2, true);
    platform::user::InjectKey(VK_F2, false);
    platform::user::InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_FALSE(frame->IsWindowVisible()) << "Ctrl+F2 hid the lobby";
    PressBossKey();
    EXPECT_TRUE(frame->IsWindowVisible()) << "Alt+F12 still acts";
}

TEST_F(MainFrameTest, TrayDoubleClickShowsTheLobbyAndEndsANotice) {
    CMainFrame* frame = Create();
    LogOn();
    frame->ShowWindow(SW_HIDE);
    frame->ShowTrayNotice(0, 0);
    EXPECT_TRUE(frame->IsNoticePending());
    auto tip = [this] {
        for (const auto& icon : platform::user::TrayIcons()) {
            if (icon.hwnd == m_hwnd) {
                return icon.tip;
            }
        }
        return std::string();
    };
    EXPECT_EQ("接收消息", tip());
    // The icon reaches the window through the tray's own callback, as a click does.
    EXPECT_TRUE(platform::user::InjectTrayMouse(m_hwnd, TRAY_ICON_ID, WM_RBUTTONUP));
    Pump();
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_TRUE(platform::user::InjectTrayMouse(m_hwnd, TRAY_ICON_ID, WM_LBUTTONDBLCLK));
    Pump();
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_FALSE(frame->IsNoticePending());
    EXPECT_EQ("Vantorio", tip());
    EXPECT_EQ(0, frame->SendMessage(WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_MOUSEMOVE));

    // An avatar notice shows the sender's face from the logo resources; an unknown face changes nothing.
    frame->ShowTrayNotice(2, 100000);
    EXPECT_EQ("Vantorio", tip());
    frame->ShowTrayNotice(2, 0);
    EXPECT_EQ("接收消息", tip());
    EXPECT_TRUE(frame->IsNoticePending());
    frame->ShowTrayNotice(1, 0);
    EXPECT_EQ("Vantorio", tip());
}

TEST_F(MainFrameTest, ClosingSavesTheSettingsAndOpensTheExitPageOnceWhenAsked) {
    const std::string log = InstallLauncher();
    m_folders.Write("config/Vantorio/CorvaneRes.ini",
                    "[Service]\r\nWebSite=https://games.example\r\n[AdExit]\r\nAdType=3\r\n"
                    "AdUrlBrowser=file:///etc/passwd\r\n");
    CMainFrame* frame = Create();
    g_GlobalSettings.m_bExitPage = 1;
    g_GlobalSettings.m_bAcceptAllProp = 0;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(m_hwnd));
    // AdType 3 with no usable page: the exit page once; the file address is never opened.
    const auto lines = WaitForLines(log, 1);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("https://games.example/CorvaneJump/open/", lines[0]);
    std::ifstream in(m_folders.Linux("config/Vantorio/UserData.ini"));
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find("AcceptAllProp=0"), std::string::npos);
}

TEST_F(MainFrameTest, ExitPageTypesAndThePageViewer) {
    const std::string log = InstallLauncher();
    // The page viewer of the program folder writes its arguments, one a line.
    const std::string viewerLog = m_folders.Linux("viewer.txt");
    m_folders.Write("program/Flimmer",
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + viewerLog + "'; done\n");
    ::chmod(m_folders.Linux("program/Flimmer").c_str(), 0700);
    m_folders.Write("config/Vantorio/CorvaneRes.ini",
                    "[Service]\r\nWebSite=https://games.example\r\n[AdExit]\r\nAdType=3\r\n"
                    "AdUrlBrowser=https://ad.example/b\r\nAdUrlNoBoard=https://ad.example/n?a=1&b=2\r\n"
                    "AdNoBoardWidth=320\r\n");
    CMainFrame* frame = Create();
    g_GlobalSettings.m_bExitPage = 1;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ((std::vector<std::string>{"https://ad.example/b"}), WaitForLines(log, 1));
    EXPECT_EQ(
        (std::vector<std::string>{"web", "https://ad.example/n?a=1&b=2", "-1", "-1", "320", "200", "30"}),
        WaitForLines(viewerLog, 7));
}

TEST_F(MainFrameTest, ClickStatisticsGoToTheViewerOnCloseAndOnlyThenReset) {
    const std::string viewerLog = m_folders.Linux("viewer.txt");
    m_folders.Write(
        "config/Vantorio/CorvaneRes.ini",
        "[ClickInfo]\r\nSendData=1\r\nTimeSpace=1\r\nButtonCount=20\r\nSendUrl=https://s.example/c?\r\n");
    m_folders.Write("config/Vantorio/ClickStat.ini", "[ClickInfo]\r\nA18=2\r\n");
    // Without the viewer nothing was sent, so nothing is reset.
    Create()->SendMessage(WM_CLOSE);
    std::ifstream kept(m_folders.Linux("config/Vantorio/ClickStat.ini"));
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(kept)), {}).find("A18=2"), std::string::npos);

    m_folders.Write("program/Flimmer",
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + viewerLog + "'; done\n");
    ::chmod(m_folders.Linux("program/Flimmer").c_str(), 0700);
    Create()->SendMessage(WM_CLOSE);
    EXPECT_EQ((std::vector<std::string>{"web", "https://s.example/c?A18:2,", "-1", "-1", "1", "1", "8"}),
              WaitForLines(viewerLog, 7));
    std::ifstream reset(m_folders.Linux("config/Vantorio/ClickStat.ini"));
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(reset)), {}).find("A18=0"), std::string::npos);
}

TEST_F(MainFrameTest, ARunningLobbyIsMaximisedOnlyWhenItShows) {
    EXPECT_FALSE(CTessivoApp::SignalRunningLobby());
    CMainFrame* frame = Create();
    EXPECT_TRUE(CTessivoApp::SignalRunningLobby());
    EXPECT_FALSE(frame->IsWindowVisible()); // hidden (by the boss key, say): it stays hidden
    frame->ShowWindow(SW_SHOWNORMAL);
    EXPECT_FALSE(frame->IsZoomed());
    EXPECT_TRUE(CTessivoApp::SignalRunningLobby());
    EXPECT_TRUE(frame->IsZoomed());
}

} // namespace

namespace {

// The number of times the props client heard that the lobby became active.
int Activations() {
    HMODULE module = GetModuleHandleA("Zallit.dll");
    std::string log =
        module != nullptr ? reinterpret_cast<ProbeCallsProc>(GetProcAddress(module, "ProbeCalls"))() : "";
    int count = 0;
    for (std::size_t at = log.find("OnWindowActivated"); at != std::string::npos;
         at = log.find("OnWindowActivated", at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(MainFrameTest, ActivationReachesThePropsClientOnlyWhenItIsLoaded) {
    CMainFrame* frame = Create();
    // Absent: the lobby activates as before, with the loader's text kept.
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE);
    g_GlobalSettings.InitPropsClient();
    EXPECT_EQ(g_GlobalSettings.GetPropsClient(), nullptr);
    EXPECT_STREQ(m_components.PropsClientLoader()->GetErrorText(), "组件加载失败");

    std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/LoaderTests/Zallit.so",
                                    m_folders.Linux("program/Zallit.so"));
    g_GlobalSettings.InitPropsClient();
    ASSERT_NE(g_GlobalSettings.GetPropsClient(), nullptr);
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE);
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_EQ(Activations(), 1);
    frame->SendMessage(WM_ACTIVATE, WA_CLICKACTIVE);
    EXPECT_EQ(Activations(), 2);
}

} // namespace

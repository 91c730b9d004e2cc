// The lobby view on the display it is given, for the Xvfb test: it logs on to the test log-on
// server at the port of argv[1] (settings below the folder of argv[2], the skin of argv[3]), opens the first
// type and the hall kind, and prints where things are ("server X Y", "splitter X Y", "collapse X Y"), then
// what the person's input made it do ("entered ID", "split LEFT"). Given a program folder (argv[4]), it
// opens the offline practice games instead and prints where the sample game's entry is ("offline X Y").

#include "lobby/core/link/SocketLine.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/PlaceControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Path.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Say(const char* what, long x, long y) {
    std::printf("%s %ld %ld\n", what, x, y);
    std::fflush(stdout);
}

class CProbeBar : public IPlaceControlBar {
public:
    BOOL EnterServer(CTreeServer* server, CTreeKind*, WORD, BYTE) override {
        Say("entered", static_cast<long>(server->m_ServerItem.ServerItem.dwServerID), 0);
        return TRUE;
    }
    BOOL RunProgram(LPCSTR, LPCSTR) override { return TRUE; }
    BOOL RunGameProgram(CTreeServer*, CTreeKind*, LPCSTR) override { return TRUE; }
    void SetLoggedOn() override {}
    void StartYixThread() override {}
};

// The top-level window; it tells where the splitter went after each drop or collapse.
class CProbeFrame : public CWnd {
public:
    CPlaceFormView* m_pView = nullptr;
    long m_nLastLeft = -1;

    void OnTimer(UINT_PTR) override {
        CRect rc;
        m_pView->GetSplitter().GetWindowRect(&rc);
        if (rc.left != m_nLastLeft) {
            m_nLastLeft = rc.left;
            Say("split", rc.left, 0);
        }
    }
};

bool Pump(const std::function<bool()>& done, DWORD limitMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limitMs) {
            return false;
        }
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else {
            Sleep(5);
        }
    }
    return true;
}

void SayCentre(const char* what, const RECT& rc) {
    Say(what, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return 2;
    }
    platform::display::InstallPresenter();
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest& box) {
        std::printf("box %s\n", box.text.c_str());
        std::fflush(stdout);
        return IDOK;
    });
    const std::string folder = platform::ToWindowsPath(argv[2]);
    g_SettingsFiles.SetFolders((folder + "\\program\\").c_str(), (folder + "\\data\\").c_str());
    platform::CopyGbk(g_GlobalSettings.m_szDataFolder, folder + "\\data\\");
    platform::CopyGbk(g_GlobalSettings.m_szSkinFolder, platform::ToWindowsPath(argv[3]));
    if (argc > 4) {
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, platform::ToWindowsPath(argv[4]) + "\\");
    }
    CSocketLine::StartSockets();

    CProbeFrame frame;
    frame.CreateEx(0, nullptr, "PlaceViewProbe", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr);
    CPlaceFormView view;
    CProbeBar bar;
    view.GetLink().SetLogonPort(static_cast<WORD>(std::atoi(argv[1])));
    view.SetControlBar(&bar);
    frame.m_pView = &view;
    if (!view.CreateView(&frame)) {
        return 3;
    }
    view.MoveWindow(0, 0, 1000, 700, FALSE);
    view.ShowWindow(SW_SHOW);

    if (!Pump([&] { return view.GetLogonDialog() != nullptr && view.GetLogonDialog()->m_hWnd != nullptr; },
              10000)) {
        return 4;
    }
    CDlgLogonEx& logon = *view.GetLogonDialog();
    logon.GetDlgItem(IDC_LOGON_SERVER)->SetWindowText("127.0.0.1");
    logon.GetDlgItem(IDC_LOGON_ACCOUNT)->SetWindowText("alice");
    logon.SetDlgItemText(IDC_LOGON_PASSWORD, "secret");
    logon.SendMessage(WM_COMMAND, IDOK, 0);
    CServerTreeManage& tree = view.GetTree();
    if (!Pump([&] { return view.IsLoggedOn() && tree.FindServer(1901) != nullptr; }, 20000)) {
        return 5;
    }
    if (argc > 4) {
        CTreeInside* group = tree.GetOfflineGroup();
        if (group == nullptr) {
            return 6;
        }
        group->Expand(1);
        HTREEITEM game = tree.GetChildItem(group->m_hItem);
        while (game != nullptr && std::string(tree.GetItemText(game).GetString()) != "井字棋练习") {
            game = tree.GetNextSiblingItem(game);
        }
        if (game == nullptr) {
            return 7;
        }
        tree.EnsureVisible(game);
        Pump([] { return false; }, 500);
        RECT item{};
        tree.GetItemRect(game, &item, TRUE);
        tree.ClientToScreen(&item);
        SayCentre("offline", item);
        Pump([] { return false; }, 60000);
        return 0;
    }
    tree.GetInside(0)->Expand(1);
    tree.FindType(1)->Expand(1);
    tree.FindKind(191)->Expand(1);
    tree.EnsureVisible(tree.FindServer(1901)->m_hItem);
    Pump([] { return false; }, 500);

    RECT item{};
    tree.GetItemRect(tree.FindServer(1901)->m_hItem, &item, TRUE);
    tree.ClientToScreen(&item);
    SayCentre("server", item);
    CRect splitter;
    view.GetSplitter().GetWindowRect(&splitter);
    Say("splitter", splitter.left + 3, splitter.top + 100);
    SayCentre("collapse", splitter);
    frame.SetTimer(1, 100, nullptr);
    Pump([] { return false; }, 60000);
    return 0;
}

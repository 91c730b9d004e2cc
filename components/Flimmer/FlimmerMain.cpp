// The page viewer "Flimmer.exe" the lobby starts for its exit page and for sending its click
// statistics: "web <address> <x> <y> <width> <height> <seconds>", each argument quoted. It shows
// the page in the web browser control in a window of its own with a page area of width x height,
// at (x, y) or, for -1, at the bottom right of the screen, and ends the seconds after the page came
// (a minute later without it; 0: when the person closes it). A page area of 1 x 1 (the statistics)
// is fetched nearly off the screen. Only web addresses (http, https) are opened.

#include "platform/display/Display.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/sys/ProcessCommandLine.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/web/WebBrowserCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT kBrowserId = 1059;
constexpr UINT_PTR kCloseTimer = 1;
constexpr int kMaxSeconds = 3600;
constexpr int kMaxSide = 2000;
constexpr int kUnseenSide = 100;
constexpr int kPageWaitSeconds = 60;

struct tagViewerArguments {
    std::string url;
    int x = -1;
    int y = -1;
    int width = 300;
    int height = 200;
    int seconds = 30;
};

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The seven arguments, or false when they are not the viewer's.
bool ParseArguments(const std::vector<std::string>& words, tagViewerArguments* out) {
    if (words.size() != 7 || words[0] != "web" || !IsWebAddress(words[1])) {
        return false;
    }
    const auto number = [](const std::string& text) { return std::atoi(text.c_str()); };
    out->url = words[1];
    out->x = number(words[2]);
    out->y = number(words[3]);
    out->width = std::clamp(number(words[4]), 0, kMaxSide);
    out->height = std::clamp(number(words[5]), 0, kMaxSide);
    out->seconds = std::clamp(number(words[6]), 0, kMaxSeconds);
    return true;
}

class CViewerWindow : public CWnd, public CWebBrowserEvents {
public:
    BOOL Open(const tagViewerArguments& arguments) {
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        if (!CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "Vantorio", style, 0, 0, 100, 100, nullptr,
                      nullptr)) {
            return FALSE;
        }
        // A page area of 1 x 1 is fetched in a window of a working size nearly all off the screen.
        const bool unseen = arguments.width <= 1 || arguments.height <= 1;
        RECT frame{0, 0, unseen ? kUnseenSide : arguments.width, unseen ? kUnseenSide : arguments.height};
        ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOPMOST);
        const int cx = frame.right - frame.left;
        const int cy = frame.bottom - frame.top;
        int x = arguments.x >= 0 ? arguments.x : std::max(0, ::GetSystemMetrics(SM_CXSCREEN) - cx);
        int y = arguments.y >= 0 ? arguments.y : std::max(0, ::GetSystemMetrics(SM_CYSCREEN) - cy);
        if (unseen) {
            // Past the screen's right edge but for one pixel column: the engine draws (and so
            // fetches) only a window on the screen.
            x = ::GetSystemMetrics(SM_CXSCREEN) - 1;
            y = std::max(0, ::GetSystemMetrics(SM_CYSCREEN) - cy);
        }
        SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
        CRect client;
        GetClientRect(&client);
        if (!m_wndBrowser.Create(nullptr, WS_CHILD | WS_VISIBLE, client, this, kBrowserId)) {
            return FALSE;
        }
        m_wndBrowser.SetEventSink(this);
        m_wndBrowser.SetSilent(TRUE);
        m_wndBrowser.Navigate(arguments.url.c_str());
        // The seconds count once the page is there, so that a slow start loses no page (nor the
        // statistics it carries); a page that never comes ends the viewer all the same.
        m_nSeconds = arguments.seconds;
        if (m_nSeconds > 0) {
            SetTimer(kCloseTimer, static_cast<UINT>(m_nSeconds + kPageWaitSeconds) * 1000, nullptr);
        }
        // Shown in any case: the control fetches only in a window that shows.
        ShowWindow(SW_SHOWNOACTIVATE);
        return TRUE;
    }

protected:
    void OnSize(UINT nType, int cx, int cy) override {
        CWnd::OnSize(nType, cx, cy);
        if (m_wndBrowser.GetSafeHwnd() != nullptr) {
            m_wndBrowser.MoveWindow(0, 0, cx, cy);
        }
    }
    void OnTimer(UINT_PTR id) override {
        if (id == kCloseTimer) {
            DestroyWindow();
            return;
        }
        CWnd::OnTimer(id);
    }
    void OnNcDestroy() override {
        CWnd::OnNcDestroy();
        ::PostQuitMessage(0);
    }
    void OnDocumentComplete(LPCSTR) override { StartCountdown(); }
    void OnNavigateError(LPCSTR, LPCSTR, DWORD, BOOL*) override { StartCountdown(); }
    void StartCountdown() {
        if (m_nSeconds > 0 && !m_bCounting) {
            m_bCounting = true;
            SetTimer(kCloseTimer, static_cast<UINT>(m_nSeconds) * 1000, nullptr);
        }
    }
    void OnNewWindow(LPCSTR, BOOL* pbCancel) override {
        // The viewer shows its one page: a page's new window does not open.
        if (pbCancel != nullptr) {
            *pbCancel = TRUE;
        }
    }

private:
    CWebBrowserCtrl m_wndBrowser;
    int m_nSeconds = 0;
    bool m_bCounting = false;
};

class CViewerApp : public CWinApp {
public:
    BOOL InitInstance() override {
        tagViewerArguments arguments;
        if (!ParseArguments(platform::SplitCommandLine(m_lpCmdLine != nullptr ? m_lpCmdLine : ""),
                            &arguments) ||
            !m_Window.Open(arguments)) {
            return FALSE;
        }
        m_pMainWnd = &m_Window;
        return TRUE;
    }

private:
    CViewerWindow m_Window;
};

CViewerApp theApp;

} // namespace

int main(int argc, char** argv) {
    platform::display::InstallPresenter();
    return AfxWinMain(argc, argv);
}

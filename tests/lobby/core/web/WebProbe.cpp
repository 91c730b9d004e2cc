// The program of the lobby's web tests under Xvfb: a window holding the lobby's browser control,
// driven by lines on standard input ("navigate URL", "cancel TEXT", "resize W H", "pagesize",
// "destroy"), printing the control's screen rectangle, its host's process, its events and answers.

#include "lobby/core/web/WebBrowser2.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinThread.h"
#include "platform/user/WatchFd.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Event texts arrive in GBK, while the program's output is UTF-8; a null pointer becomes empty
// text.
std::string Utf8(LPCSTR text) {
    return platform::GbkToUtf8(text != nullptr ? text : "");
}

// Flushed line by line, because output to a pipe is otherwise held back in a block and the waiting
// reader would not see it.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class CProbe : public CWebBrowserEvents {
public:
    CWnd window;
    CWebBrowser2 browser;
    // While this is empty no navigation is cancelled.
    std::string cancel;

    void SayPlace() {
        RECT r{};
        browser.GetWindowRect(&r);
        Say("rect " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
            " " + std::to_string(r.bottom));
    }

    // Words are split at white space, so an address with a space would be cut there. An unknown
    // verb does nothing and prints nothing.
    void Order(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb == "navigate") {
            std::string url;
            in >> url;
            browser.Navigate(url.c_str());
        } else if (verb == "cancel") {
            in >> cancel;
        } else if (verb == "resize") {
            int w = 0;
            int h = 0;
            in >> w >> h;
            // Keeps the corner used at creation, so only the size changes; the new rectangle is
            // printed for the caller to measure against.
            browser.MoveWindow(20, 20, w, h);
            SayPlace();
        } else if (verb == "pagesize") {
            long w = 0;
            long h = 0;
            const BOOL ok = browser.GetPageSize(w, h);
            Say("pagesize " + std::to_string(ok) + " " + std::to_string(w) + " " + std::to_string(h));
        } else if (verb == "destroy") {
            // Takes the browser control down with it as a child window. The program itself runs on
            // until its input ends.
            window.DestroyWindow();
            Say("destroyed");
        }
    }

    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR, BOOL* pbCancel) override {
        Say("event before " + Utf8(lpszURL));
        // A match anywhere in the address cancels, so "/return" also stops "/return?code=42". The
        // event is printed first and is seen either way.
        if (!cancel.empty() && Utf8(lpszURL).find(cancel) != std::string::npos) {
            *pbCancel = TRUE;
        }
    }
    void OnNavigateComplete2(LPCSTR lpszURL) override { Say("event complete " + Utf8(lpszURL)); }
    void OnDocumentComplete(LPCSTR lpszURL) override { Say("event document " + Utf8(lpszURL)); }
    void OnNavigateError(LPCSTR lpszURL, LPCSTR, DWORD dwStatusCode, BOOL*) override {
        Say("event error " + Utf8(lpszURL) + " " + std::to_string(dwStatusCode));
    }
    // Reports the request and refuses it, so no second window opens.
    void OnNewWindow(LPCSTR lpszURL, BOOL* pbCancel) override {
        Say("event newwindow " + Utf8(lpszURL));
        *pbCancel = TRUE;
    }
};

} // namespace

int main() {
    platform::display::InstallPresenter();
    CProbe probe;
    const HBRUSH grey = ::CreateSolidBrush(RGB(0x80, 0x80, 0x80));
    // The control needs its parent's window, and || tries it only once that window exists.
    if (!probe.window.CreateEx(0, CWnd::AfxRegisterWndClass(0, nullptr, grey), "web probe",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50, 50, 500, 400, nullptr,
                               nullptr) ||
        !probe.browser.Create("", WS_CHILD | WS_VISIBLE, RECT{20, 20, 320, 220}, &probe.window, 1059)) {
        Say("failed");
        return 1;
    }
    probe.browser.SetEventSink(&probe);
    probe.SayPlace();
    Say("host " + std::to_string(probe.browser.GetHostProcessId()));
    std::string pending;
    bool done = false;
    platform::user::WatchFd(0, POLLIN, [&](short) {
        char buffer[4096];
        const ssize_t got = read(0, buffer, sizeof buffer);
        // 0 is the end of the input and a negative count is an error; both end the program.
        if (got <= 0) {
            done = true;
            ::PostQuitMessage(0);
            return;
        }
        // A read may stop in the middle of a line: "resize 200 1" followed by "50\n" gives one
        // order, "resize 200 150". The unfinished rest waits here for the next read.
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            probe.Order(line);
        }
    });
    MSG msg;
    // GetMessage gives 0 for the quit message and -1 on an error, and either ends the loop.
    while (!done && ::GetMessage(&msg, nullptr, 0, 0) > 0) {
        // Gives the windows a first look at each message; one they take, such as a right click on
        // the control, is not dispatched.
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    platform::display::RemovePresenter();
    return 0;
}

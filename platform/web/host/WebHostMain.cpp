// The web host program: started by the web browser control with its conversation on standard
// input and output; "--embed XID" shows the view inside that native window, "--size W H" sizes it.
// Without --embed the view is off-screen, on a private X server when no display is given.
// "--spare" starts the engine ahead of any control, says "warm" when it is up, and waits for the
// first line of the conversation, "start", the native window (0: off-screen), width and height,
// before it shows.

#include "platform/web/PrivateDisplay.h"
#include "platform/web/WebHostProtocol.h"
#include "platform/web/host/WebHost.h"

#include <gtk/gtk.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The engine's process is running within this, or the host goes on without waiting for it.
constexpr int kWarmLimitMs = 20000;

// The first line of the conversation, read a byte at a time so that the orders behind it stay for
// the host; nothing when the control went first.
std::optional<platform::web::HostMessage> FirstLine() {
    std::string line;
    for (;;) {
        char c = 0;
        const ssize_t got = read(0, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        if (c == '\n') {
            return platform::web::DecodeHostMessage(line);
        }
        if (line.size() >= 256) {
            return std::nullopt;
        }
        line += c;
    }
}

} // namespace

int main(int argc, char** argv) {
    unsigned long embed = 0;
    int width = 100;
    int height = 100;
    bool spare = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--embed") == 0 && i + 1 < argc) {
            embed = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--spare") == 0) {
            spare = true;
        }
    }
    // Writes to a control that is gone end the host through write's error, not a signal.
    signal(SIGPIPE, SIG_IGN);
    setenv("GDK_BACKEND", "x11", 1);
    const char* display = std::getenv("DISPLAY");
    if ((spare || embed == 0) && (display == nullptr || *display == '\0')) {
        const std::string own = platform::web::StartPrivateDisplay().name;
        if (own.empty()) {
            std::fputs("unavailable\tno display\n", stdout);
            return 2;
        }
        setenv("DISPLAY", own.c_str(), 1);
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("unavailable\tdisplay\n", stdout);
        return 2;
    }
    WebKitWebView* warm = nullptr;
    if (spare) {
        bool interrupted = false;
        warm = platform::web::host::WebHost::WarmUp(kWarmLimitMs, &interrupted);
        // Tells the program it may hand this host a control that wants its page at once (unless a
        // control has taken it already, or the program has gone).
        if (!interrupted && write(1, "warm\n", 5) != 5) {
            g_object_unref(warm);
            return 0;
        }
        const auto start = FirstLine();
        if (!start || start->verb != "start") {
            g_object_unref(warm);
            return 0; // the program ended, or never needed this host
        }
        embed = std::strtoul(start->Field(0).c_str(), nullptr, 10);
        width = static_cast<int>(start->Number(1, 1));
        height = static_cast<int>(start->Number(2, 1));
    }
    {
        platform::web::host::WebHost host(embed, width > 0 ? width : 1, height > 0 ? height : 1, warm);
        host.Run();
    }
    if (warm != nullptr) {
        g_object_unref(warm);
    }
    return 0;
}

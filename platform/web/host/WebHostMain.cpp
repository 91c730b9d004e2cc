// The web host program: started by the web browser control with its conversation on standard
// input and output; "--embed XID" shows the view inside that native window, "--size W H" sizes it.
// Without --embed the view is off-screen, on a private X server when no display is given.

#include "platform/web/host/OwnDisplay.h"
#include "platform/web/host/WebHost.h"

#include <gtk/gtk.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    unsigned long embed = 0;
    int width = 100;
    int height = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--embed") == 0 && i + 1 < argc) {
            embed = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        }
    }
    // Writes to a control that is gone end the host through write's error, not a signal.
    signal(SIGPIPE, SIG_IGN);
    setenv("GDK_BACKEND", "x11", 1);
    const char* display = std::getenv("DISPLAY");
    if (embed == 0 && (display == nullptr || *display == '\0')) {
        const std::string own = platform::web::host::StartOwnDisplay();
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
    platform::web::host::WebHost host(embed, width > 0 ? width : 1, height > 0 ? height : 1);
    host.Run();
    return 0;
}

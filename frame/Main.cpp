// The game frame: started by a room of the lobby as "frame <module> <channel> /GameRoom:<window>",
// or with the module name alone for an offline game.

#include "frame/core/QuilletWndApp.h"
#include "platform/display/Display.h"
#include "platform/sys/ProcessCommandLine.h"

#include <string>

int main() {
    // The windows show on the desktop when there is one; headless they only paint.
    platform::display::InstallPresenter();
    // The words after the program's name, as the frame splits them.
    const auto& arguments = platform::CommandLineArguments();
    std::string words;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        words += (i > 1 ? " " : "") + arguments[i];
    }
    CQuilletWndApp app;
    if (!app.InitInstance(words)) {
        return 1;
    }
    return app.Run();
}

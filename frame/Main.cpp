// The game frame: started by a room of the lobby as "frame <module> <channel> /GameRoom:<window>",
// or with the module name alone for an offline game.

#include "frame/app/QuilletWndApp.h"
#include "platform/display/Display.h"
#include "platform/media/AudioDevice.h"

namespace {
CQuilletWndApp theApp;
}

int main(int argc, char** argv) {
    // The game's sounds need the audio device soon after: it opens while the window is made.
    platform::media::OpenAudioOutputAhead();
    // The windows show on the desktop when there is one; headless they only paint.
    platform::display::InstallPresenter();
    return AfxWinMain(argc, argv);
}

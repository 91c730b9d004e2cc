// The lobby: one running instance, hidden with its tray icon until a log-on exists.

#include "lobby/app/TessivoApp.h"
#include "platform/display/Display.h"

namespace {
CTessivoApp theApp;
}

int main(int argc, char** argv) {
    platform::display::InstallPresenter();
    theApp.SetWords(argc, argv);
    return AfxWinMain(argc, argv);
}

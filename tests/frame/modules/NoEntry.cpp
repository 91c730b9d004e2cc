// A game module library without the CreateGameView export.

extern "C" __attribute__((visibility("default"))) int NotTheEntry() {
    return 0;
}

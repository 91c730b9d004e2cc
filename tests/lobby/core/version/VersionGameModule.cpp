// A game module that carries nothing but its version record, for the version reader's tests.
extern "C" int VersionGameEntry() {
    return 0;
}

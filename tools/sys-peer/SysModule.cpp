// A module for the platform's library and version tests: one export, and a version record that
// the build writes (tools/sys-peer/CMakeLists.txt).

extern "C" int SysModuleAnswer() {
    return 42;
}

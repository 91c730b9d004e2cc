// A module whose one export uses a library with thread-local storage.

extern "C" int SysThreadLocalsCount();

extern "C" int SysTlsModuleCount() {
    return SysThreadLocalsCount();
}

// A library with thread-local storage that a module brings in (tools/sys-peer/CMakeLists.txt).

namespace {
thread_local int t_calls = 0;
} // namespace

extern "C" int SysThreadLocalsCount() {
    return ++t_calls;
}

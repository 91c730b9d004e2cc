/*
 * Keeps one screen description for the whole process; Get and Set copy the full struct under one
 * mutex, so no reader sees it half written.
 */
#include "platform/gdi/ScreenInfo.h"

#include <mutex>

namespace platform::gdi {

namespace {
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}
ScreenInfo& Current() {
    static ScreenInfo info;
    return info;
}
} // namespace

ScreenInfo ScreenInfo::Get() {
    std::lock_guard lock(Lock());
    return Current();
}

void ScreenInfo::Set(const ScreenInfo& info) {
    std::lock_guard lock(Lock());
    Current() = info;
}

} // namespace platform::gdi

/*
 * Hands out the one Desktop, made on first use and kept.
 */
#include "platform/user/Desktop.h"

namespace platform::user {

Desktop& Desktop::Instance() {
    static Desktop* desktop = new Desktop;
    return *desktop;
}

} // namespace platform::user

/*
 * Keeps one listener for the whole program and a flag that says whether it is set, so drawing
 * without one costs a plain test.
 */
#include "platform/gdi/DrawRecording.h"

namespace platform::gdi {

namespace {
DrawListener& Listener() {
    static DrawListener listener;
    return listener;
}
bool g_listened = false;
} // namespace

void SetDrawListener(DrawListener listener) {
    Listener() = std::move(listener);
    g_listened = static_cast<bool>(Listener());
}

bool DrawListened() {
    return g_listened;
}

void TellDrawn(const DrawOperation& operation) {
    if (g_listened) {
        Listener()(operation);
    }
}

} // namespace platform::gdi

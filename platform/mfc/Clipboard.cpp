/*
 * Keeps one clipboard text inside the process; the system's clipboard is not touched. A mutex
 * guards each access, and readers get a copy.
 */
#include "platform/mfc/Clipboard.h"

#include <mutex>

namespace platform {

namespace {

struct Store {
    std::mutex mutex;
    // No value means an emptied or never filled clipboard, which differs from an empty string.
    std::optional<std::string> text;
};

Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

void SetClipboardText(const std::string& gbk) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.text = gbk;
}

std::optional<std::string> GetClipboardText() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.text;
}

void EmptyClipboardText() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.text.reset();
}

} // namespace platform

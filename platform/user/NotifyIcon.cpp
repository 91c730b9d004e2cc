/*
 * Keeps the process's tray icons in one list, each known by its window and id, and passes changes
 * on to the current presenter. Shell_NotifyIconA adds, changes and removes entries,
 * PresentTrayIcons replays the list to a presenter, and InjectTrayMouse turns a mouse event into
 * the owner's callback message. The presenter is called with the list's mutex held, and that mutex
 * is not recursive, so a presenter must not call back into these functions from inside its
 * notifications.
 */
#include "platform/user/NotifyIcon.h"

#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/gdi/Icon.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/TrayIcons.h"
#include "platform/user/WindowApi.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform::user {
namespace {

struct TrayTable {
    std::mutex mutex;
    std::vector<TrayIcon> icons;
};

TrayTable& TheTray() {
    // Never freed, so the list and its mutex stay usable while static objects are destroyed at
    // exit.
    static TrayTable* table = new TrayTable;
    return *table;
}

std::vector<TrayIcon>::iterator Find(std::vector<TrayIcon>& icons, HWND hwnd, UINT id) {
    return std::find_if(icons.begin(), icons.end(),
                        [&](const TrayIcon& icon) { return icon.hwnd == hwnd && icon.id == id; });
}

// The fields the flags name go from the caller's record into the icon.
void Take(TrayIcon& icon, const NOTIFYICONDATAA& data) {
    if (data.uFlags & NIF_MESSAGE) {
        icon.callbackMessage = data.uCallbackMessage;
    }
    if (data.uFlags & NIF_ICON) {
        // Held here: the caller may destroy its handle once the call returns.
        icon.picture = gdi::IconOf(data.hIcon);
    }
    if (data.uFlags & NIF_TIP) {
        // The tip may fill all 128 bytes without a terminator, so the search for its end is
        // bounded.
        const std::size_t length = strnlen(data.szTip, sizeof data.szTip);
        const std::string_view tip(data.szTip, length);
        icon.tip = std::string(tip.substr(0, GbkPrefixLength(tip, sizeof data.szTip - 1)));
    }
}

} // namespace

// Returns a copy, which the caller can walk without the lock.
std::vector<TrayIcon> TrayIcons() {
    TrayTable& table = TheTray();
    std::lock_guard lock(table.mutex);
    return table.icons;
}

bool InjectTrayMouse(HWND hwnd, UINT id, UINT mouseMessage) {
    UINT callback = 0;
    {
        TrayTable& table = TheTray();
        std::lock_guard lock(table.mutex);
        const auto it = Find(table.icons, hwnd, id);
        if (it == table.icons.end()) {
            return false;
        }
        // Copied out so that the message is posted after the lock is released. It stays 0 for an
        // icon that never named a callback, and nothing is posted then.
        callback = it->callbackMessage;
    }
    return callback != 0 &&
           PostMessage(hwnd, callback, static_cast<WPARAM>(id), static_cast<LPARAM>(mouseMessage));
}

void TrayRestarted() {
    // The kept icons are shown again before windows hear of the new tray; a window that then adds
    // its icon anew just changes the existing one.
    if (IPresenter* presenter = CurrentPresenter()) {
        PresentTrayIcons(*presenter);
    }
    PostMessage(HWND_BROADCAST, RegisterWindowMessage("TaskbarCreated"), 0, 0);
}

void DropTrayIcons(HWND hwnd) {
    TrayTable& table = TheTray();
    std::lock_guard lock(table.mutex);
    IPresenter* presenter = CurrentPresenter();
    // The presenter is told while the entries still exist; they are erased together afterwards.
    for (const TrayIcon& icon : table.icons) {
        if (icon.hwnd == hwnd && presenter != nullptr) {
            presenter->TrayIconGone(icon.hwnd, icon.id);
        }
    }
    std::erase_if(table.icons, [&](const TrayIcon& icon) { return icon.hwnd == hwnd; });
}

void PresentTrayIcons(IPresenter& presenter) {
    TrayTable& table = TheTray();
    std::lock_guard lock(table.mutex);
    for (const TrayIcon& icon : table.icons) {
        presenter.TrayIconChanged(icon);
    }
}

} // namespace platform::user

BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data) {
    using namespace platform::user;
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TrayTable& table = TheTray();
    std::lock_guard lock(table.mutex);
    IPresenter* presenter = CurrentPresenter();
    auto it = Find(table.icons, data->hWnd, data->uID);
    switch (message) {
    case NIM_ADD:
        if (it == table.icons.end()) {
            if (!IsWindow(data->hWnd)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            // A blank entry, filled in by the NIM_MODIFY code below. `it` is set anew because the
            // insertion may move the list's storage.
            it = table.icons.insert(table.icons.end(), TrayIcon{data->hWnd, data->uID, 0, nullptr, {}});
        }
        [[fallthrough]];
    case NIM_MODIFY:
        if (it == table.icons.end()) {
            return FALSE;
        }
        Take(*it, *data);
        if (presenter != nullptr) {
            presenter->TrayIconChanged(*it);
        }
        return TRUE;
    case NIM_DELETE:
        if (it == table.icons.end()) {
            return FALSE;
        }
        if (presenter != nullptr) {
            presenter->TrayIconGone(it->hwnd, it->id);
        }
        table.icons.erase(it);
        return TRUE;
    case NIM_SETFOCUS:
        // Moves no focus; the answer just tells whether the icon exists.
        return it != table.icons.end() ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

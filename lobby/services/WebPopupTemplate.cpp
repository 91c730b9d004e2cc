/*
 * Registers the pop-up template of an id on the first call for it, and finds the calling thread's
 * main window.
 */
#include "lobby/services/WebPopupTemplate.h"

#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinThread.h"
#include "platform/user/User.h"

#include <mutex>
#include <set>

void RegisterWebPopupTemplate(UINT id, LPCSTR caption) {
    static std::mutex lock;
    static std::set<UINT> registered;
    const std::scoped_lock hold(lock);
    // insert reports false for a known id, so the first caption given stays; the lock lets several
    // threads register.
    if (!registered.insert(id).second) {
        return;
    }
    platform::DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    t.caption = caption != nullptr ? caption : "";
    t.fontFace = "System";
    t.fontPoints = 10;
    t.cx = 187;
    t.cy = 116;
    platform::RegisterDialogTemplate(std::move(t));
}

CWnd* ThreadMainWindow() {
    CWinThread* thread = AfxGetThread();
    return thread != nullptr ? thread->GetMainWnd() : nullptr;
}

/*
 * Shows queued notices one at a time in a single window that is created when first needed.
 * AddMessage starts the display if nothing is showing; after that the hide timer drives it, each
 * tick calling ShowNext until the queue is empty. The shown text doubles as the sign that a notice
 * is up.
 */
#include "lobby/core/dialogs/DlgGlobalMessage.h"

#include "platform/controls/StaticTypes.h"
#include "platform/user/User.h"

#include <algorithm>
#include <memory>

namespace {

std::shared_ptr<const platform::DialogTemplate> NoticeTemplate() {
    auto t = std::make_shared<platform::DialogTemplate>();
    t->style = WS_POPUP | WS_BORDER;
    t->exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    t->cx = 150;
    t->cy = 80;
    t->controls.push_back(
        {CDlgGlobalMessage::kTextId, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 6, 6, 138, 68});
    return t;
}

} // namespace

CDlgGlobalMessage::CDlgGlobalMessage() = default;

CDlgGlobalMessage::~CDlgGlobalMessage() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

int CDlgGlobalMessage::AddMessage(LPCSTR text, int milliseconds, int kind) {
    const int own = std::max(milliseconds, 1000);
    // A request for 500 ms is raised to 1000 and stays up 11000 ms; one for 5000 stays 15000 ms.
    m_queue.push_back({text ? text : "", static_cast<UINT>(own) + 10000u, kind});
    // A size of 1 means that only the notice just added is waiting; otherwise the timer will reach
    // it in turn.
    if (m_shownText.empty() && m_queue.size() == 1) {
        ShowNext();
    }
    return 1;
}

int CDlgGlobalMessage::ClearMessages() {
    m_queue.clear();
    m_shownText.clear();
    if (m_hWnd != nullptr) {
        KillTimer(kHideTimer);
        ShowWindow(SW_HIDE);
    }
    return 1;
}

void CDlgGlobalMessage::ShowNext() {
    // Cleared first, so that an empty queue or a failed window creation leaves no notice recorded
    // as shown.
    m_shownText.clear();
    if (m_queue.empty()) {
        if (m_hWnd != nullptr) {
            ShowWindow(SW_HIDE);
        }
        return;
    }
    Notice notice = std::move(m_queue.front());
    m_queue.pop_front();
    if (m_hWnd == nullptr && !CreateIndirect(NoticeTemplate(), nullptr)) {
        return;
    }
    m_shownText = notice.text;
    m_shownKind = notice.kind;
    SetDlgItemText(kTextId, m_shownText.c_str());
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT own{};
    GetWindowRect(&own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Keeps a gap of 2 pixels to the screen's right and bottom edges. The zero sizes are ignored
    // because of SWP_NOSIZE.
    SetWindowPos(nullptr, work.right - width - 2, work.bottom - height - 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown without activation, so the user's current window keeps the focus.
    ShowWindow(SW_SHOWNOACTIVATE);
    SetTimer(kHideTimer, notice.milliseconds, nullptr);
}

void CDlgGlobalMessage::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kHideTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // Windows timers repeat, so this one is stopped before ShowNext starts one with the next
    // notice's time.
    KillTimer(kHideTimer);
    ShowNext();
}

BEGIN_MESSAGE_MAP(CDlgGlobalMessage, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

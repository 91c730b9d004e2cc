/*
 * Queues invitations and shows them one at a time. AddInvite appends to m_Queue and creates the
 * window if there is none; OnInitDialog then takes the first entry out, and ShowNext takes the
 * later ones, skipping those that have gone stale. The entry on screen is therefore no longer in
 * the queue: only its table stays, in m_wShownTable, which Join uses to find a chair. A one-second
 * timer ends the window, and OnDestroy resets queue, table and mirror so that the same object can
 * open again.
 */
#include "lobby/room/DlgInvite.h"

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/ScoreBufParser.h"
#include "lobby/room/TableFrameHandle.h"
#include "lobby/room/TableFrameView.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/MenuApi.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <algorithm>

using platform::FormatString;

namespace {

constexpr UINT kMirrorID = 10;

// The static local makes the registration run once, however many windows are constructed.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_INVITE;
        t.caption = "邀请消息";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER;
        t.cx = 300;
        t.cy = 150;
        const DWORD label = WS_CHILD | WS_VISIBLE;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        struct Field {
            const char* caption;
            int id;
        };
        const Field fields[] = {
            {"时间：", IDC_INVITE_TIME},   {"玩家：", IDC_INVITE_NAME},   {"ID：", IDC_INVITE_ID},
            {"级别：", IDC_INVITE_TITLE},  {"积分：", IDC_INVITE_SCORE},  {"总局：", IDC_INVITE_GAMES},
            {"赢局：", IDC_INVITE_WINS},   {"输局：", IDC_INVITE_LOSSES}, {"和局：", IDC_INVITE_DRAWS},
            {"逃跑率：", IDC_INVITE_FLEE},
        };
        short y = 6;
        // Ten rows at a step of 11 units run from y = 6 to y = 105, so the last one ends at 115,
        // above the buttons at 128.
        for (const Field& f : fields) {
            t.controls.push_back({0, "Static", f.caption, label, 6, y, 40, 10});
            t.controls.push_back({f.id, "Static", "", label, 46, y, 80, 10});
            y = static_cast<short>(y + 11);
        }
        t.controls.push_back({IDC_INVITE_MIRROR, "Static", "", label | SS_ETCHEDFRAME, 132, 6, 162, 116});
        t.controls.push_back({IDC_INVITE_JOIN, "Button", "加入", button | BS_DEFPUSHBUTTON, 6, 128, 50, 16});
        t.controls.push_back({IDC_INVITE_NEXT, "Button", "下一条", button, 62, 128, 50, 16});
        t.controls.push_back({IDC_INVITE_MODE, "Button", "更改模式", button, 188, 128, 50, 16});
        t.controls.push_back({IDCANCEL, "Button", "关闭", button, 244, 128, 50, 16});
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgInvite::CDlgInvite(tagRoomContext* context) : CSkinDialog(IDD_INVITE, nullptr), m_pContext(context) {
    RegisterTemplate();
}

// The window is destroyed here because virtual calls still reach this class; in a base destructor
// the OnDestroy below would no longer be called.
CDlgInvite::~CDlgInvite() {
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

// The test for fewer than one game also keeps the division away from zero. 5 flees in 13 games
// give 38.46, shown as "38%".
std::string CDlgInvite::FleeRate(LONG flees, LONG games) {
    if (games < 1) {
        return "0%";
    }
    return FormatString("%.0f%%", static_cast<double>(flees) * 100.0 / static_cast<double>(games));
}

// Looks the user up again by id and compares the result with the stored pointer without
// dereferencing it, since the record behind that pointer may be gone or reused.
CUserItem* CDlgInvite::Inviter(const tagInviteInfo& entry) const {
    if (m_pContext == nullptr || m_pContext->pUserManage == nullptr) {
        return nullptr;
    }
    CUserItem* user = m_pContext->pUserManage->FindUserById(entry.dwUserID);
    return user == entry.pUserItem ? user : nullptr;
}

// Takes an invitation only from a user who sits at a table and whose status is not above US_READY.
BOOL CDlgInvite::AddInvite(CUserItem* inviter) {
    if (inviter == nullptr || inviter->m_wTableID == TABLE_NO_TABLE || inviter->m_cbStatus > US_READY) {
        return FALSE;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // One inviter holds at most one place in the queue. A repeated invitation refreshes the time,
    // table and record of the waiting entry and keeps its position, so the count in the title does
    // not change.
    const auto held = std::find_if(m_Queue.begin(), m_Queue.end(),
                                   [&](const tagInviteInfo& e) { return e.dwUserID == inviter->m_dwUserID; });
    if (held != m_Queue.end()) {
        held->pUserItem = inviter;
        held->Time = now;
        held->wTableID = inviter->m_wTableID;
        return TRUE;
    }
    // The entry must be queued before Create, because OnInitDialog takes the first one to show
    // from the queue.
    m_Queue.push_back({inviter->m_wTableID, inviter->m_dwUserID, now, inviter});
    if (GetSafeHwnd() != nullptr) {
        GetDlgItem(IDC_INVITE_NEXT)->EnableWindow(TRUE);
    } else {
        CWnd* parent = m_pContext != nullptr ? m_pContext->pRoom : nullptr;
        if (!Create(IDD_INVITE, parent)) {
            return FALSE;
        }
    }
    SetWindowText(TitleText().c_str());
    ShowWindow(SW_SHOW);
    return TRUE;
}

// The 1 added stands for the invitation on screen, which has already left the queue: one shown and
// three waiting give 4. When the queue has run dry the last one stays on screen and the title says
// 1.
std::string CDlgInvite::TitleText() const {
    LPCSTR room =
        m_pContext != nullptr && m_pContext->pRoom != nullptr ? m_pContext->pRoom->GetRoomName() : "";
    return FormatString("邀请消息：%s -- [ %d ] 条消息", room, static_cast<int>(m_Queue.size()) + 1);
}

BOOL CDlgInvite::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    if (!m_Queue.empty()) {
        const tagInviteInfo first = m_Queue.front();
        m_Queue.erase(m_Queue.begin());
        m_wShownTable = first.wTableID;
        ShowEntry(first);
    }
    // Set again at each creation, as an earlier window has counted the member down.
    m_nCountdown = INVITE_COUNTDOWN;
    SetTimer(INVITE_TIMER, 1000, nullptr);
    SetCloseCaption(INVITE_COUNTDOWN);
    return TRUE;
}

void CDlgInvite::SetCloseCaption(UINT seconds) {
    SetDlgItemText(IDCANCEL, FormatString("关闭(%u)", seconds).c_str());
}

// Dereferences entry.pUserItem unchecked, so the caller must know that the record is alive:
// ShowNext tests it with Inviter, and OnInitDialog runs inside the AddInvite call that supplied
// it.
void CDlgInvite::ShowEntry(const tagInviteInfo& entry) {
    const CUserItem& user = *entry.pUserItem;
    const SYSTEMTIME& t = entry.Time;
    SetDlgItemText(IDC_INVITE_TIME, FormatString("%ld:%ld:%ld", static_cast<long>(t.wHour),
                                                 static_cast<long>(t.wMinute), static_cast<long>(t.wSecond))
                                        .c_str());
    SetDlgItemText(IDC_INVITE_NAME, user.m_szName);
    SetDlgItemText(IDC_INVITE_ID, FormatString("%u", static_cast<unsigned>(user.m_dwUserID)).c_str());
    SetDlgItemText(IDC_INVITE_TITLE, user.m_szTitle);
    // The counts show as the unsigned 32-bit numbers they are (a negative count is not widened).
    SetDlgItemText(IDC_INVITE_WINS,
                   FormatString("%u", static_cast<unsigned>(static_cast<DWORD>(user.m_lWin))).c_str());
    SetDlgItemText(IDC_INVITE_LOSSES,
                   FormatString("%u", static_cast<unsigned>(static_cast<DWORD>(user.m_lLose))).c_str());
    SetDlgItemText(IDC_INVITE_DRAWS,
                   FormatString("%u", static_cast<unsigned>(static_cast<DWORD>(user.m_lDraw))).c_str());
    SetDlgItemText(IDC_INVITE_SCORE, FormatString("%ld", static_cast<long>(user.m_lScore)).c_str());
    // The plain sum serves only when there is no user manager; otherwise the score parser decides
    // what counts as a game. The flee rate below is taken from the same total.
    LONG games = user.m_lWin + user.m_lLose + user.m_lDraw;
    if (m_pContext != nullptr && m_pContext->pUserManage != nullptr) {
        games = m_pContext->pUserManage->GetScoreParser()->GetTotal(user);
    }
    SetDlgItemText(IDC_INVITE_GAMES, FormatString("%ld", static_cast<long>(games)).c_str());
    SetDlgItemText(IDC_INVITE_FLEE, FleeRate(user.m_lFlee, games).c_str());

    ITableFrameView* view = m_pContext != nullptr ? m_pContext->pTableFrameView : nullptr;
    if (view != nullptr) {
        // The mirror is created for the first entry and afterwards just pointed at another table.
        if (m_pMirror == nullptr) {
            m_pMirror = view->CreateTableMirror(entry.wTableID, this, kMirrorID);
            if (m_pMirror != nullptr) {
                // The etched static marks the place: its screen rectangle is converted to client
                // coordinates, and the mirror is laid over it.
                RECT frame{};
                ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_INVITE_MIRROR), &frame);
                ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
                ::SetWindowPos(m_pMirror->GetMirrorWnd()->GetSafeHwnd(), HWND_TOP, frame.left, frame.top,
                               frame.right - frame.left, frame.bottom - frame.top, SWP_SHOWWINDOW);
            }
        } else {
            view->SetMirrorTable(m_pMirror, entry.wTableID);
        }
    }
    SetWindowText(TitleText().c_str());
}

// Entries are removed as they are examined, so a stale one is dropped for good. An entry is shown
// only if its inviter's record is unchanged, he still sits at the table he invited to, and his
// game has not begun.
void CDlgInvite::ShowNext() {
    while (!m_Queue.empty()) {
        const tagInviteInfo entry = m_Queue.front();
        m_Queue.erase(m_Queue.begin());
        const CUserItem* user = Inviter(entry);
        if (user != nullptr && user->m_wTableID == entry.wTableID && user->m_cbStatus < US_PLAYING) {
            m_wShownTable = entry.wTableID;
            ShowEntry(entry);
            return;
        }
    }
    SetWindowText(TitleText().c_str());
    g_GlobalSettings.ShowSystemMessage(nullptr, "已经没有未查看的邀请消息了！", MB_ICONINFORMATION);
    // The window is tested again because the message may stay open long enough for the countdown
    // to destroy it.
    if (GetSafeHwnd() != nullptr) {
        GetDlgItem(IDC_INVITE_NEXT)->EnableWindow(FALSE);
    }
}

// Sits down by passing a free chair of the shown table to the same OnChairClick handler the table
// frame offers.
void CDlgInvite::Join() {
    ITableFrameView* view = m_pContext != nullptr ? m_pContext->pTableFrameView : nullptr;
    if (m_wShownTable == TABLE_NO_TABLE || view == nullptr) {
        return;
    }
    ITableView* table = view->GetTableView(m_wShownTable);
    // Keeps this value if the table has no view, so the test below then ends the call without a
    // click.
    BYTE chair = TABLE_NO_CHAIR;
    if (table != nullptr) {
        table->GetFreeChairs(chair);
    }
    if (chair != TABLE_NO_CHAIR && m_pContext->pTableFrameHandle != nullptr) {
        m_pContext->pTableFrameHandle->OnChairClick(m_wShownTable, chair, TRUE);
    }
}

void CDlgInvite::ShowModeMenu() {
    HMENU menu = CreatePopupMenu();
    const UINT ids[] = {IDM_INVITE_ALL, IDM_INVITE_FRIENDS, IDM_INVITE_NONE};
    const char* texts[] = {"接收所有玩家的邀请", "只接受好友的邀请", "不接受任何人的邀请"};
    for (int i = 0; i < 3; ++i) {
        // The menu position equals the stored mode, 0 to 2, which is how the current one gets its
        // check mark.
        AppendMenu(menu, MF_STRING | (g_RoomOptions.cbInviteMode == i ? MF_CHECKED : 0), ids[i], texts[i]);
    }
    RECT button{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_INVITE_MODE), &button);
    ::TrackPopupMenu(menu, TPM_LEFTBUTTON, button.right, button.top, 0, m_hWnd, nullptr);
    // The menu can go at once: without TPM_RETURNCMD the choice arrives as a WM_COMMAND, handled
    // in OnCommand.
    DestroyMenu(menu);
}

BOOL CDlgInvite::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_INVITE_JOIN:
        Join();
        return TRUE;
    case IDC_INVITE_NEXT:
        ShowNext();
        return TRUE;
    case IDC_INVITE_MODE:
        ShowModeMenu();
        return TRUE;
    case IDM_INVITE_ALL:
    case IDM_INVITE_FRIENDS:
    case IDM_INVITE_NONE:
        // Relies on the three menu ids being consecutive: 32825 - 32823 stores mode 2.
        g_RoomOptions.cbInviteMode = static_cast<BYTE>(LOWORD(wParam) - IDM_INVITE_ALL);
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}

// The caption is written before the decrement. The first tick shows 20 again, the twentieth shows
// 1 and leaves 0, and the twenty-first closes the window. Neither a new invitation nor ShowNext
// restarts the count.
void CDlgInvite::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != INVITE_TIMER) {
        CSkinDialog::OnTimer(nIDEvent);
        return;
    }
    if (m_nCountdown > 0) {
        SetCloseCaption(m_nCountdown);
        --m_nCountdown;
        return;
    }
    KillTimer(INVITE_TIMER);
    DestroyWindow();
}

// The mirror is a child of this window and belongs to the table frame view, so it is handed back
// before the base class finishes the destruction.
void CDlgInvite::OnDestroy() {
    ITableFrameView* view = m_pContext != nullptr ? m_pContext->pTableFrameView : nullptr;
    if (m_pMirror != nullptr && view != nullptr) {
        view->DestroyTableMirror(&m_pMirror);
    }
    m_pMirror = nullptr;
    m_Queue.clear();
    m_wShownTable = TABLE_NO_TABLE;
    CSkinDialog::OnDestroy();
}

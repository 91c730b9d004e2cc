/*
 * Finds a game table by how many of its seats are free, shows the hit in a mirror and lets the
 * player sit down there. OnOK turns the ticked boxes into a search by m_pSeats and keeps the hit
 * in m_wFoundTable, which OnSitDown uses and from which the next search goes on. The table view
 * makes and destroys the mirror; this window holds only the pointer. The ticks are loaded from ini
 * values in OnInitDialog and written back in OnDestroy, which also forgets the last hit.
 */
#include "lobby/room/DlgFindTable.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/DialogOnTop.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/TableFrameHandle.h"
#include "lobby/room/TableFrameView.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/User.h"

namespace {

constexpr int kUserIni = 1;
constexpr UINT kMirrorID = 10;

struct tagCondition {
    int nControl;
    const char* pszKey;
};

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_FIND_TABLE;
        t.caption = "查找游戏桌：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER;
        t.cx = 288;
        t.cy = 139;
        const DWORD check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        t.controls = {
            {0, "Button", "搜索条件（可多选）：", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 6, 4, 150, 84},
            {IDC_FIND_ONE_NULL, "Button", "还有一个空位的游戏桌", check, 14, 18, 136, 12},
            {IDC_FIND_TWO_NULL, "Button", "还有两个空位的游戏桌", check, 14, 31, 136, 12},
            {IDC_FIND_NOT_FULL, "Button", "不全空的游戏桌", check, 14, 44, 136, 12},
            {IDC_FIND_ALL_NULL, "Button", "全空的游戏桌", check, 14, 57, 136, 12},
            {IDC_FIND_FILTER_PASS, "Button", "不寻找设置了密码的游戏桌", check, 14, 70, 136, 12},
            {IDC_FIND_RESULT, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 6,
             94, 150, 14},
            {IDOK, "Button", "查 找", button | BS_DEFPUSHBUTTON, 6, 116, 46, 16},
            {IDC_FIND_SIT, "Button", "坐 下", button, 58, 116, 46, 16},
            {IDCANCEL, "Button", "关 闭", button, 110, 116, 46, 16},
            {IDC_FIND_MIRROR, "Static", "", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, 162, 4, 120, 128},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// The order of the rows must match the flags arrays in OnInitDialog, OnOK and OnDestroy, which are
// paired with this table by index. A row added or moved here alone would tie a box to the wrong
// flag or read past the end of those arrays.
constexpr tagCondition kConditions[] = {
    {IDC_FIND_ONE_NULL, "FindTableOneNull"},       {IDC_FIND_TWO_NULL, "FindTableTwoNull"},
    {IDC_FIND_NOT_FULL, "FindTableNotFull"},       {IDC_FIND_ALL_NULL, "FindTableAllNull"},
    {IDC_FIND_FILTER_PASS, "FindTableFilterPass"},
};

} // namespace

CDlgFindTable::CDlgFindTable(tagRoomContext* context, CRoomSeatLogic* seats)
    : CSkinDialog(IDD_FIND_TABLE, nullptr), m_pContext(context), m_pSeats(seats) {
    RegisterTemplate();
}

CDlgFindTable::~CDlgFindTable() {
    // Destroying the window in this destructor still reaches this class's OnDestroy, which saves
    // the ticks and releases the mirror; in a base destructor the override would no longer be
    // called.
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

// Looks the view up on each call instead of keeping it. The result may be null, so callers have to
// test it.
ITableFrameView* CDlgFindTable::TableView() const {
    return m_pContext != nullptr ? m_pContext->pTableFrameView : nullptr;
}

BOOL CDlgFindTable::ShowOnTop(CWnd* parent) {
    return ShowDialogOnTop(*this, IDD_FIND_TABLE, parent);
}

BOOL CDlgFindTable::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    DWORD* flags[] = {&m_bOneNull, &m_bTwoNull, &m_bNotFull, &m_bAllNull, &m_bFilterPass};
    // A stored value other than 0 ticks the box, and the flag itself is reduced to 0 or 1.
    for (std::size_t i = 0; i < std::size(kConditions); ++i) {
        *flags[i] = g_GlobalSettings.ReadIniInt(kUserIni, "UserCookie", kConditions[i].pszKey, 1) != 0;
        CheckDlgButton(kConditions[i].nControl, *flags[i] ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

void CDlgFindTable::OnOK() {
    DWORD* flags[] = {&m_bOneNull, &m_bTwoNull, &m_bNotFull, &m_bAllNull, &m_bFilterPass};
    for (std::size_t i = 0; i < std::size(kConditions); ++i) {
        *flags[i] = IsDlgButtonChecked(kConditions[i].nControl) == BST_CHECKED;
    }
    // The password option is left out of this test because it only excludes tables and selects
    // none by itself.
    if (!m_bOneNull && !m_bTwoNull && !m_bNotFull && !m_bAllNull) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "搜索参数错误，请重新设置搜索参数！前四项必须至少选一项",
                                           MB_ICONQUESTION);
        return;
    }
    tagSearchTable search;
    search.bOneNull = m_bOneNull;
    search.bTwoNull = m_bTwoNull;
    search.bNotFull = m_bNotFull;
    search.bAllNull = m_bAllNull;
    search.bFilterPass = m_bFilterPass;
    // Goes on behind the last hit, so pressing the button again walks through the tables: after
    // index 4 the search starts at 5. The sum is cut to 16 bits, so 65535 leads back to 0.
    search.wStartTable = static_cast<WORD>(m_wFoundTable + 1);
    if (m_pSeats != nullptr) {
        m_pSeats->SearchTable(search);
    }
    // Stored before the test below, so a miss replaces the previous hit too.
    m_wFoundTable = search.wResultTable;
    ITableFrameView* view = TableView();
    if (m_wFoundTable == TABLE_NO_TABLE || view == nullptr) {
        SetDlgItemText(IDC_FIND_RESULT, "找不到符合要求的游戏桌");
        DestroyMirror();
        return;
    }
    // Tables are counted from 0 in the code and from 1 for the player: index 4 is shown as 5.
    SetDlgItemText(IDC_FIND_RESULT,
                   platform::FormatString("找到 [ %2d ] 号游戏桌", m_wFoundTable + 1).c_str());
    // A mirror that already exists is only pointed at the new table. Otherwise one is created and
    // laid over the etched frame, whose screen rectangle is first mapped to client coordinates.
    if (m_pMirror != nullptr) {
        view->SetMirrorTable(m_pMirror, m_wFoundTable);
    } else {
        m_pMirror = view->CreateTableMirror(m_wFoundTable, this, kMirrorID);
        if (m_pMirror != nullptr) {
            RECT frame{};
            ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_FIND_MIRROR), &frame);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
            ::SetWindowPos(m_pMirror->GetMirrorWnd()->GetSafeHwnd(), HWND_TOP, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, SWP_SHOWWINDOW);
        }
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The table is brought into view first, so that the flashing chair can be seen.
    view->EnsureTableVisible(m_wFoundTable);
    view->FlashChair(m_wFoundTable, search.cbResultChair);
}

void CDlgFindTable::OnSitDown() {
    ITableFrameView* view = TableView();
    ITableView* table = view != nullptr ? view->GetTableView(m_wFoundTable) : nullptr;
    if (table == nullptr) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "还没有找到条件符合的游戏桌，请继续寻找！",
                                           MB_ICONQUESTION);
        return;
    }
    BYTE chair = TABLE_NO_CHAIR;
    // Seats may have been taken since the search, so they are counted anew. The call also fills in
    // the chair that is then clicked.
    if (table->GetFreeChairs(chair) == 0) {
        g_GlobalSettings.ShowSystemMessage(
            nullptr,
            platform::FormatString("[ %d ] 号游戏桌的位置已经被占满了，下次要快点了！", m_wFoundTable + 1)
                .c_str(),
            MB_ICONQUESTION);
        return;
    }
    if (m_pContext != nullptr && m_pContext->pTableFrameHandle != nullptr) {
        // Sitting down is only requested, as a click on that chair; the outcome is not checked
        // here.
        m_pContext->pTableFrameHandle->OnChairClick(m_wFoundTable, chair, TRUE);
    }
}

BOOL CDlgFindTable::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_FIND_SIT) {
        OnSitDown();
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgFindTable::OnCancel() {
    // The window is modeless, so it is destroyed instead of ended; OnDestroy then does the saving
    // and clearing.
    DestroyWindow();
}

void CDlgFindTable::DestroyMirror() {
    // The mirror goes back to the view for destruction; without a view only the pointer is
    // dropped. Clearing it makes a repeated call do nothing.
    if (m_pMirror != nullptr && TableView() != nullptr) {
        TableView()->DestroyTableMirror(&m_pMirror);
    }
    m_pMirror = nullptr;
}

void CDlgFindTable::OnDestroy() {
    // Released before the base handling, while this window, the mirror's parent, still exists.
    DestroyMirror();
    m_wFoundTable = TABLE_NO_TABLE;
    // Saves the flags as the opening or the last press of the search button left them; ticks
    // changed after that are not stored.
    const DWORD flags[] = {m_bOneNull, m_bTwoNull, m_bNotFull, m_bAllNull, m_bFilterPass};
    for (std::size_t i = 0; i < std::size(kConditions); ++i) {
        g_GlobalSettings.WriteIniInt(kUserIni, "UserCookie", kConditions[i].pszKey, flags[i] ? 1 : 0);
    }
    CSkinDialog::OnDestroy();
}

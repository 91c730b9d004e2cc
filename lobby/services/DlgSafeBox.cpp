/*
 * Runs the coin safe box as one window whose controls are shown, hidden and moved to make up each
 * page. Every page change hides the whole form first and then brings up either the native fields
 * or a web page. A native request goes out from OnOK, the form gives way to a result area, and
 * OnOperateResult later fills that in and offers to continue. The current tab, the two balances
 * and the outcome of the last operation are the state these steps share. Replies may come when
 * there is no window, so the handlers check for one before touching controls.
 */
#include "lobby/services/DlgSafeBox.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/WindowPlacement.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/controls/TabTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBox.h"
#include "platform/user/User.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr POINT kPagePlace{4, 23};
// Both limits are inclusive. The upper one has nine digits, the same as the length limit of the
// amount field, so the largest number that can be typed, 999999999, still fits an int and is
// turned down by the range check.
constexpr int kLeast = 10000;
constexpr int kMost = 500000000;

// Most controls start without WS_VISIBLE, because ShowForm decides which of them a page needs. The
// positions here are in dialog units; the later MoveControl calls replace many of them.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgSafeBox::kTemplateId;
        t.caption = "保险柜操作";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        t.cx = 247;
        t.cy = 261;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        t.controls = {
            {CDlgSafeBox::kTabs, WC_TABCONTROL, "", shown | WS_TABSTOP, 2, 2, 243, 13},
            {CDlgCoinService::kCoinsLabelId, "Static", "携带金币：", WS_CHILD, 96, 48, 108, 12},
            {CDlgSafeBox::kQuestion, "Static", "Question", WS_CHILD, 96, 89, 108, 10},
            {CDlgSafeBox::kResult, "Static", "", WS_CHILD | SS_CENTER, 27, 80, 193, 40},
            {CDlgSafeBox::kAmount, "Edit", "", WS_CHILD | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL,
             96, 69, 108, 13},
            {CDlgSafeBox::kAnswer, "Edit", "",
             WS_CHILD | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 96, 100, 108, 13},
            {CDlgSafeBox::kNote, "Edit", "",
             WS_CHILD | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 96, 90, 108,
             53},
            {IDOK, "Button", "存入", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 98, 163, 33, 13},
            {IDCANCEL, "Button", "退出", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 167, 163, 33, 13},
            {CDlgSafeBox::kContinue, "Button", "继续操作", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 67, 163, 33,
             13},
            // The pictures lie under every control.
            {CDlgSafeBox::kBlankPicture, "Static", "", WS_CHILD | SS_BITMAP, 0, 0, 10, 10},
            {CDlgSafeBox::kSaveInPicture, "Static", "", WS_CHILD | SS_BITMAP, 0, 0, 10, 10},
            {CDlgSafeBox::kTakeOutPicture, "Static", "", WS_CHILD | SS_BITMAP, 0, 0, 10, 10},
            {CDlgCoinService::kLoadingId, "Static", "", WS_CHILD | SS_BITMAP, 0, 0, 10, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgSafeBox::CDlgSafeBox(ISocketLine* link, int)
    : CDlgCoinService(kTemplateId, link, "DlgSafeBox", "保险柜操作提示:", kPagePlace) {
    RegisterTemplate();
}

CDlgSafeBox::~CDlgSafeBox() = default;

BOOL CDlgSafeBox::OnInitDialog() {
    CDlgCoinService::OnInitDialog();
    SetPagePicture(kBlankPicture, m_imgBlank, "\\Orbel\\GOLD_BLANK.bmp");
    SetPagePicture(kTakeOutPicture, m_imgTakeOut, "\\Orbel\\GOLD_TAKE_OUT.bmp");
    SetPagePicture(kSaveInPicture, m_imgSaveIn, "\\Orbel\\GOLD_SAVE_IN.bmp");
    m_tabPages.SubclassDlgItem(kTabs, this);
    AddLabel(m_stResult, kResult);
    AddLabel(m_stQuestion, kQuestion);
    // The captions are inserted in the order of the Page enum, since the tab index is used
    // directly as the page number.
    for (const char* caption : {"存款", "取款", "存取日志", "修改密码提示问题"}) {
        m_tabPages.InsertItem(m_tabPages.GetItemCount(), caption);
    }
    SendDlgItemMessage(kAmount, EM_LIMITTEXT, 9);
    SendDlgItemMessage(kAnswer, EM_LIMITTEXT, 127);
    SendDlgItemMessage(kNote, EM_LIMITTEXT, 127);
    MoveControl(kCoinsLabelId, 144, 72, 162, 18);
    MoveControl(kQuestion, 144, 134, 162, 16);
    MoveControl(kAnswer, 144, 152, 162, 20);
    MoveControl(kResult, 40, 120, 290, 60);
    ShowControl(kResult, false);
    ShowControl(kContinue, false);
    m_strUrlSaveIn = ReadPageUrl("SafeBoxSaveIn");
    m_strUrlTakeOut = ReadPageUrl("SafeBoxTakeOut");
    m_strUrlLog = ReadPageUrl("SafeBoxLog");
    m_strUrlGuard = ReadPageUrl("ModifySafeGuard");
    m_bUnguardedPosted = false; // a notice posted to a closed window went with it
    m_nTab = kDeposit;
    m_tabPages.SetCurSel(kDeposit);
    ShowForm(kDeposit, true);
    // The replies come later through the room, so the form is first shown with the balances
    // already held and is refreshed when they arrive.
    if (m_bNative) {
        Send(GR_SUB_BANK_QUERY, nullptr, 0);
        Send(GR_SUB_SAFEBOX_GUARD_QUERY, nullptr, 0);
    }
    RestoreWindowPos("DlgSafeBox", m_hWnd);
    return TRUE;
}

// Clears the window for the next page by hiding every page control and shrinking the browser. With
// empty false the typed text survives, so an operation that failed can be corrected instead of
// typed again.
void CDlgSafeBox::HideForm(bool empty) {
    for (const int id : std::initializer_list<int>{kAmount, kNote, kAnswer, IDOK, IDCANCEL, kContinue,
                                                   kCoinsLabelId, kQuestion, kResult, kBlankPicture,
                                                   kSaveInPicture, kTakeOutPicture, kLoadingId}) {
        ShowControl(id, false);
    }
    ShrinkBrowser();
    if (empty) {
        SetDlgItemText(kAmount, "");
        SetDlgItemText(kNote, "");
        SetDlgItemText(kAnswer, "");
    }
}

// The tab is stored first because RefreshCoins at the end reads it to choose the balance. Without
// a link the method stops at the web page and no native control is shown.
void CDlgSafeBox::ShowForm(int page, bool empty) {
    m_nTab = page;
    HideForm(empty);
    if (!m_bNative) {
        ShowWebPage((page == kDeposit ? m_strUrlSaveIn : m_strUrlTakeOut).c_str());
        return;
    }
    const bool withdraw = page == kWithdraw;
    for (const int id : std::initializer_list<int>{kAmount, kNote, IDOK, IDCANCEL, kCoinsLabelId}) {
        ShowControl(id, true);
    }
    ShowControl(withdraw ? kTakeOutPicture : kSaveInPicture, true);
    ShowControl(kAnswer, withdraw);
    ShowControl(kQuestion, withdraw);
    MoveControl(kAmount, 144, 103, 162, 20);
    // A withdrawal has the question and the answer above the note. The answer covers 152 to 172,
    // so the note starts at 176 and ends at 236; a deposit has that space free and its note runs
    // from 135 to 215. Both end above the buttons at 245.
    if (withdraw) {
        MoveControl(kNote, 144, 176, 162, 60);
    } else {
        MoveControl(kNote, 144, 135, 162, 80);
    }
    // OnOperateResult moves the exit button to 215 to stand beside the continue button, so the
    // form puts it back each time.
    MoveControl(IDOK, 147, 245, 50, 20);
    MoveControl(IDCANCEL, 250, 245, 50, 20);
    SetDlgItemText(IDOK, withdraw ? "取出" : "存入");
    SetLabel(m_stResult, "");
    RefreshCoins();
}

// The log and the hint question are web pages even with a link, and they always empty the native
// fields, whatever the caller passes in empty.
void CDlgSafeBox::ShowPageAgain(int page, bool empty) {
    if (page <= kWithdraw) {
        ShowForm(page, empty);
        return;
    }
    m_nTab = page;
    HideForm(true);
    ShowWebPage((page == kLog ? m_strUrlLog : m_strUrlGuard).c_str());
}

// Setting the selection from code sends no TCN_SELCHANGE, so the page has to be changed here as
// well. Before the tab control exists only that step is left out.
void CDlgSafeBox::ShowPage(int page) {
    if (page < kDeposit || page > kGuard) {
        return;
    }
    if (m_tabPages.m_hWnd != nullptr) {
        m_tabPages.SetCurSel(page);
    }
    ShowPageAgain(page, true);
}

// The label shows the balance the current page draws on, the same one OnOK checks the amount
// against: stored coins for a withdrawal, carried coins otherwise.
void CDlgSafeBox::RefreshCoins() {
    SetCoinsText(m_nTab == kWithdraw ? m_nStored : m_nCarried);
}

void CDlgSafeBox::OnOK() {
    if (!m_bNative || m_nTab > kWithdraw) {
        return;
    }
    const bool withdraw = m_nTab == kWithdraw;
    const int amount = ReadAmount(ControlText(kAmount), false);
    if (amount == 0) {
        Refuse("金币数量填写错误,请重新填写");
        return;
    }
    if (amount < kLeast || amount > kMost) {
        Refuse("您的存取金额必须在10000到5亿之间");
        return;
    }
    // The amount is compared with the last balance received. With 15000 stored and 80000 carried,
    // 20000 is refused as a withdrawal but accepted as a deposit.
    if (amount > (withdraw ? m_nStored : m_nCarried)) {
        Refuse(withdraw ? "您输入的金额大于了可以取的数量" : "您输入的金额大于了可以存的数量");
        return;
    }
    // The record starts zeroed, so a deposit sends an empty answer. For a withdrawal the answer
    // passes through a local string and this record, and each is wiped after its last use.
    tagSafeBoxOperate operate{};
    operate.nAmount = amount;
    operate.cbOperation = withdraw ? kSafeBoxWithdraw : kSafeBoxDeposit;
    if (withdraw) {
        std::string answer = ControlText(kAnswer);
        platform::CopyGbk(operate.szAnswer, answer);
        platform::WipeSecret(answer);
    }
    platform::CopyGbk(operate.szNote, ControlText(kNote));
    Send(GR_SUB_SAFEBOX_OPERATE, &operate, sizeof(operate));
    platform::WipeSecret(&operate, sizeof(operate));
    // The fields keep their text in case the operation fails. The buttons stay hidden until
    // OnOperateResult shows continue and exit.
    HideForm(false);
    SetLabel(m_stResult, "");
    ShowControl(kResult, true);
    ShowControl(kBlankPicture, true);
}

void CDlgSafeBox::OnOperateResult(const void* data, WORD size) {
    if (m_hWnd == nullptr) {
        return;
    }
    const tagSafeBoxResult result = ReadSafeBoxResult(data, size);
    SetLabel(m_stResult, result.strText.c_str());
    // A failed operation leaves both balances as they were.
    if (result.bSuccess) {
        m_nStored = result.nStored;
        m_nCarried = result.nCarried;
    }
    // OnCommand reads this when the player continues: after a success the form comes back empty,
    // after a failure with the earlier input.
    m_bLastOK = result.bSuccess ? 1 : 0;
    RefreshCoins();
    SetDlgItemText(kContinue, m_nTab == kWithdraw ? "继续取钱" : "继续存钱");
    MoveControl(kContinue, 100, 245, 50, 20);
    MoveControl(IDCANCEL, 215, 245, 50, 20);
    ShowControl(kContinue, true);
    ShowControl(IDCANCEL, true);
}

// An empty question is how the reply marks an account without protection. The stored balance is
// taken over in either case.
void CDlgSafeBox::OnSafeGuardInfo(const void* data, WORD size) {
    if (m_hWnd == nullptr) {
        return;
    }
    const tagSafeGuardInfo info = ReadSafeGuardInfo(data, size);
    m_nStored = info.nStored;
    RefreshCoins();
    if (!info.strQuestion.empty()) {
        SetLabel(m_stQuestion, info.strQuestion.c_str());
        return;
    }
    // This runs inside the room's network handler: a modal box here would let the room close
    // (and free this window) under the handler's feet. The box waits for the message loop.
    if (!m_bUnguardedPosted) {
        m_bUnguardedPosted = true;
        PostMessage(WM_SAFEBOX_UNGUARDED);
    }
}

LRESULT CDlgSafeBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SAFEBOX_UNGUARDED) {
        TellUnguarded();
        return 0; // nothing of the object is touched here: it may be gone
    }
    return CDlgCoinService::WindowProc(message, wParam, lParam);
}

void CDlgSafeBox::TellUnguarded() {
    // Cleared before the box opens, so a further reply without a question can post a new notice.
    m_bUnguardedPosted = false;
    // The weak pointer lives on the stack and can still be asked after the object is gone. It has
    // to be tested before m_hWnd, which is itself a member.
    const std::weak_ptr<int> alive = m_pAlive;
    ::MessageBox(m_hWnd, "你没有申请帐号保护,不能进行保险柜相关的操作，请先申请帐号保护", nullptr, MB_OK);
    // The room may have closed while the box was open, freeing this window with it.
    if (alive.expired() || m_hWnd == nullptr) {
        return;
    }
    const std::string apply = ReadPageUrl("ApplySafeGuard");
    // Without a control bar or a configured address no page opens, but the dialog closes all the
    // same.
    if (g_pControlBar != nullptr && !apply.empty()) {
        g_pControlBar->NavigatePlaceWeb(apply.c_str(), 0, 0);
    }
    OnClose();
}

// The first four bytes are the balance, copied with memcpy so the data needs no alignment. Shorter
// data leaves the old value, and a value that arrives before the window exists is kept for when
// the form is shown.
void CDlgSafeBox::SetCarriedCoins(const void* data, WORD size) {
    if (size >= 4) {
        std::memcpy(&m_nCarried, data, 4);
    }
    if (m_hWnd != nullptr) {
        RefreshCoins();
    }
}

BOOL CDlgSafeBox::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kContinue && HIWORD(wParam) == BN_CLICKED) {
        ShowPageAgain(m_nTab, m_bLastOK != 0);
        return TRUE;
    }
    return CDlgCoinService::OnCommand(wParam, lParam);
}

BOOL CDlgSafeBox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTabs && header->code == TCN_SELCHANGE) {
        ShowPageAgain(m_tabPages.GetCurSel(), true);
        return TRUE;
    }
    return CDlgCoinService::OnNotify(wParam, lParam, pResult);
}

/*
 * Sends coins to another player through a native form, or shows the service's web pages for the
 * log and for a dialog without a room link. OnOK checks the receiver and the amount, asks the
 * player to confirm, sends the request and replaces the form with a progress text.
 * OnTransferResult later puts the outcome in the same place and offers to continue. The carried
 * balance, the current tab and the last outcome connect these steps; replies that arrive without a
 * window do not touch the controls.
 */
#include "lobby/services/DlgTransfer.h"

#include "lobby/core/options/WindowPlacement.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "platform/base/Gbk.h"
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
#include <memory>
#include <string>

namespace {

constexpr POINT kPagePlace{4, 28};
constexpr const char* kNoticeCaption = "金币转账提示:";
// The limits are inclusive and apply to the number after its commas have been read.
constexpr int kLeast = 100;
constexpr int kMost = 500000000;
// "500,000,000" with its grouping commas.
constexpr int kAmountChars = 11;

// The amount field has no ES_NUMBER, unlike the game ID, because that style would keep the player
// from typing grouping commas.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgTransfer::kTemplateId;
        t.caption = "金币转帐";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        t.cx = 247;
        t.cy = 261;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        const DWORD edit = WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        t.controls = {
            {CDlgTransfer::kTabs, WC_TABCONTROL, "", shown | WS_TABSTOP, 2, 2, 243, 13},
            {CDlgCoinService::kCoinsLabelId, "Static", "携带金币", WS_CHILD, 100, 40, 100, 12},
            {CDlgTransfer::kScale, "Static", "数量级", WS_CHILD, 0, 0, 10, 10},
            {CDlgTransfer::kResult, "Static", "", WS_CHILD | SS_CENTER, 27, 80, 193, 40},
            {CDlgTransfer::kGameID, "Edit", "", edit | ES_NUMBER, 100, 61, 100, 13},
            {CDlgTransfer::kName, "Edit", "", edit, 100, 81, 100, 13},
            {CDlgTransfer::kAmount, "Edit", "", edit, 100, 101, 100, 13},
            {CDlgTransfer::kNote, "Edit", "",
             WS_CHILD | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, 100, 121, 100, 30},
            {IDOK, "Button", "转帐", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 87, 160, 33, 13},
            {IDCANCEL, "Button", "退出", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 163, 160, 33, 13},
            {CDlgTransfer::kContinue, "Button", "继续转账", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 67, 160,
             33, 13},
            // The pictures lie under every control.
            {CDlgTransfer::kTransferPicture, "Static", "", WS_CHILD | SS_BITMAP, 0, 0, 10, 10},
            {CDlgTransfer::kBlankPicture, "Static", "", WS_CHILD | SS_BITMAP, 0, 0, 10, 10},
            {CDlgCoinService::kLoadingId, "Static", "", WS_CHILD | SS_BITMAP, 0, 0, 10, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgTransfer::CDlgTransfer(ISocketLine* link, int)
    : CDlgCoinService(kTemplateId, link, "DlgTransfer", kNoticeCaption, kPagePlace) {
    // The two tabs are 0 and 1, so this value stands for no page until OnInitDialog shows the
    // transfer form.
    m_nTab = 2;
    RegisterTemplate();
}

CDlgTransfer::~CDlgTransfer() = default;

BOOL CDlgTransfer::OnInitDialog() {
    CDlgCoinService::OnInitDialog();
    SetPagePicture(kTransferPicture, m_imgTransfer, "\\Orbel\\TRANSFER.bmp");
    SetPagePicture(kBlankPicture, m_imgBlank, "\\Orbel\\GOLD_BLANK.bmp");
    m_tabPages.SubclassDlgItem(kTabs, this);
    AddLabel(m_stResult, kResult);
    m_tabPages.InsertItem(0, "金币转帐");
    m_tabPages.InsertItem(1, "转帐日志");
    // Nine digits keep the ID below 1000000000, which fits an int. The amount gets eleven
    // characters, room for nine digits and two commas.
    SendDlgItemMessage(kGameID, EM_LIMITTEXT, 9);
    SendDlgItemMessage(kAmount, EM_LIMITTEXT, kAmountChars);
    SendDlgItemMessage(kName, EM_LIMITTEXT, 31);
    SendDlgItemMessage(kNote, EM_LIMITTEXT, 127);
    MoveControl(kCoinsLabelId, 150, 62, 150, 18);
    MoveControl(kGameID, 150, 94, 150, 20);
    MoveControl(kName, 150, 124, 150, 20);
    MoveControl(kAmount, 150, 154, 150, 20);
    MoveControl(kNote, 150, 184, 150, 45);
    MoveControl(kResult, 40, 120, 290, 60);
    m_strUrlTransfer = ReadPageUrl("Transfer");
    m_strUrlLog = ReadPageUrl("TransferLog");
    if (m_bNative) {
        Send(GR_SUB_BANK_QUERY, nullptr, 0);
    }
    // The form opens with the balance held so far; the reply to the query above updates the label
    // when it comes.
    m_tabPages.SetCurSel(kTransfer);
    ShowTransferPage(true);
    RestoreWindowPos("DlgTransfer", m_hWnd);
    return TRUE;
}

// The fields are emptied only on request, so the form can return with its input after a failure.
// The loading picture is not in this list, and ShowTransferPage hides it separately.
void CDlgTransfer::HideForm(bool empty) {
    if (empty) {
        for (const int id : {kAmount, kGameID, kNote, kName}) {
            SetDlgItemText(id, "");
        }
    }
    for (const int id :
         std::initializer_list<int>{IDOK, IDCANCEL, kContinue, kName, kGameID, kAmount, kNote, kCoinsLabelId,
                                    kScale, kResult, kBlankPicture, kTransferPicture}) {
        ShowControl(id, false);
    }
}

// The tab is set before anything else because OnOK accepts input only while it is kTransfer.
// Without a link the native controls stay hidden and the web page takes their place.
void CDlgTransfer::ShowTransferPage(bool empty) {
    m_nTab = kTransfer;
    if (!m_bNative) {
        HideForm(empty);
        ShowWebPage(m_strUrlTransfer.c_str());
        return;
    }
    ShrinkBrowser();
    HideForm(empty);
    for (const int id : std::initializer_list<int>{IDOK, IDCANCEL, kName, kGameID, kAmount, kNote,
                                                   kCoinsLabelId, kTransferPicture}) {
        ShowControl(id, true);
    }
    ShowLoading(false);
    SetCoinsText(m_nCarried);
    // Puts the exit button back after OnTransferResult has moved it next to the continue button.
    MoveControl(IDOK, 130, 240, 50, 20);
    MoveControl(IDCANCEL, 245, 240, 50, 20);
}

void CDlgTransfer::ShowLogPage() {
    m_nTab = kLog;
    HideForm(true);
    ShowWebPage(m_strUrlLog.c_str());
}

// Any other number is ignored, which covers the -1 a tab control returns when nothing is selected.
// A selection set from code sends no notification, so the page is switched here explicitly.
void CDlgTransfer::ShowPage(int page) {
    if (page != kTransfer && page != kLog) {
        return;
    }
    if (m_tabPages.m_hWnd != nullptr) {
        m_tabPages.SetCurSel(page);
    }
    if (page == kTransfer) {
        ShowTransferPage(true);
    } else {
        ShowLogPage();
    }
}

// Works only while the window and both fields exist, so the opener has to create the dialog before
// naming a receiver.
void CDlgTransfer::SetTarget(int gameID, LPCSTR name) {
    if (m_hWnd == nullptr || GetDlgItem(kGameID) == nullptr || GetDlgItem(kName) == nullptr) {
        return;
    }
    SetDlgItemText(kGameID, std::to_string(gameID).c_str());
    // Room for 31 bytes and the terminating zero, the same length the name field accepts from the
    // keyboard. A null name empties the field.
    char cut[32] = {};
    platform::CopyGbk(cut, name != nullptr ? name : "");
    SetDlgItemText(kName, cut);
}

void CDlgTransfer::OnOK() {
    if (!m_bNative || m_nTab != kTransfer) {
        return;
    }
    const std::string idText = ControlText(kGameID);
    const int gameID = ReadAmount(idText, false);
    // ReadAmount gives 0 both for a blank field and for a bad one, so the text itself is checked
    // too. A blank ID is allowed because a name may do instead, while text that yields 0 is
    // refused.
    if (idText.find_first_not_of(" \t") != std::string::npos && gameID == 0) {
        Notice("游戏ID输入错误,请重新输入");
        return;
    }
    std::string name = ControlText(kName);
    // Trims blanks and tabs from both ends. For two blanks, "ab" and one blank, first is 2 and
    // last is 3, so two characters are kept; a name of blanks only finds no first character and
    // becomes empty.
    const std::size_t first = name.find_first_not_of(" \t");
    const std::size_t last = name.find_last_not_of(" \t");
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    // Either one is enough to name the receiver. When both are given, both are shown in the
    // question and both go into the request.
    if (gameID <= 0 && name.empty()) {
        Notice("请输入要接收的用户名或游戏ID");
        return;
    }
    const int amount = ReadAmount(ControlText(kAmount), true);
    if (amount == 0) {
        Notice("金币数量填写错误,请重新填写");
        return;
    }
    if (amount < kLeast || amount > kMost) {
        Notice("您的转账金额必须在100到5亿之间");
        return;
    }
    // Checked against the last balance received: with 5000 carried, 5000 may be sent and 5001 is
    // refused.
    if (amount > m_nCarried) {
        Notice("您输入的金额大于了可以转账的数量");
        return;
    }
    // Coins that leave do not come back: the player confirms the amount and the receiver first.
    // The dialog may be freed while the question is open (the room closes under it).
    const std::weak_ptr<bool> alive = m_pAlive;
    const std::string receiver = gameID > 0
                                     ? (name.empty() ? "游戏ID " + std::to_string(gameID)
                                                     : name + "（游戏ID " + std::to_string(gameID) + "）")
                                     : name;
    const std::string question = "您确定要将 " + std::to_string(amount) + " 金币转给 " + receiver + " 吗?";
    // The order of these tests matters. The weak pointer is a local and can be asked even when the
    // dialog has been freed; m_hWnd is a member and may be read only after the object is known to
    // exist.
    if (::MessageBox(m_hWnd, question.c_str(), kNoticeCaption, MB_YESNO | MB_ICONQUESTION) != IDYES ||
        alive.expired() || m_hWnd == nullptr) {
        return;
    }
    // The balance is not reduced here. It changes when OnTransferResult reports success or
    // SetCarriedCoins brings a new value.
    tagTransferRequest request{};
    request.nGameID = gameID;
    platform::CopyGbk(request.szName, name);
    request.nAmount = amount;
    platform::CopyGbk(request.szNote, ControlText(kNote));
    Send(GR_SUB_TRANSFER, &request, sizeof(request));
    ShowResult("转账操作进行中,请稍候...");
}

// Serves both the progress text and the final outcome. HideForm also hides the result label and
// the blank picture, so they are shown after it, and the typed fields are kept.
void CDlgTransfer::ShowResult(LPCSTR text) {
    HideForm(false);
    SetLabel(m_stResult, text);
    ShowControl(kResult, true);
    ShowControl(kBlankPicture, true);
}

void CDlgTransfer::OnTransferResult(const void* data, WORD size) {
    if (m_hWnd == nullptr) {
        return;
    }
    const tagTransferResult result = ReadTransferResult(data, size);
    ShowResult(result.strText.c_str());
    // The result carries a new balance that is taken over only on success; after a failure the old
    // one still limits the next attempt.
    if (result.bSuccess) {
        m_nCarried = result.nCarried;
        SetCoinsText(m_nCarried);
    }
    m_bLastOK = result.bSuccess ? 1 : 0;
    // ShowResult has just hidden all buttons, so continue and exit are placed side by side and
    // shown again after it.
    MoveControl(kContinue, 100, 240, 50, 20);
    MoveControl(IDCANCEL, 215, 240, 50, 20);
    ShowControl(kContinue, true);
    ShowControl(IDCANCEL, true);
}

// Takes the balance from the first four bytes and ignores shorter data. Without a window the
// number is only stored, and ShowTransferPage displays it later.
void CDlgTransfer::SetCarriedCoins(const void* data, WORD size) {
    if (size >= 4) {
        std::memcpy(&m_nCarried, data, 4);
    }
    if (m_hWnd != nullptr) {
        SetCoinsText(m_nCarried);
    }
}

BOOL CDlgTransfer::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kContinue && HIWORD(wParam) == BN_CLICKED) {
        m_tabPages.SetCurSel(kTransfer);
        // After a success the form starts empty; after a failure the receiver, amount and note are
        // still there to correct.
        ShowTransferPage(m_bLastOK != 0);
        return TRUE;
    }
    return CDlgCoinService::OnCommand(wParam, lParam);
}

BOOL CDlgTransfer::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTabs && header->code == TCN_SELCHANGE) {
        ShowPage(m_tabPages.GetCurSel());
        return TRUE;
    }
    return CDlgCoinService::OnNotify(wParam, lParam, pResult);
}

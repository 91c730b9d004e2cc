// The user panel's buttons: the status legend, the options menu, the service-wide player search
// (and its hidden twin), the prop pane, mail, growth and missions, the hidden pause of the rows and
// telephone call, and the club page's tip page.

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/GlobalFindUser.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "platform/user/User.h"
#include "platform/web/WebAddressPolicy.h"

#include <memory>
#include <string>

namespace {

// A web address of the service options' [URL] section; empty for anything but http or https.
std::string ServicePage(LPCSTR key) {
    std::string url(256, '\0');
    // The returned length cuts the 256-byte buffer down to the text read; without it the string
    // would keep its trailing zeros.
    url.resize(g_GlobalSettings.ReadIniString(url.data(), 256, INI_KIND_SERVICE, "URL", key, ""));
    return platform::web::IsWebAddress(url.c_str()) ? url : std::string();
}

} // namespace

// Ties the panel's button members to the dialog's controls by id. A button with no picture here
// keeps its own caption, and one with no tip gets no tooltip. It has to run before LayOutButtons
// can move anything, as that returns while m_btOptions has no window.
void CDlgUserList::CreateButtons() {
    struct Button {
        CCoolButtonEx& button;
        int id;
        LPCSTR picture;
        LPCSTR tip;
    };
    const Button buttons[] = {
        // The legend's button: the program's picture 272, drawn into the skin here.
        {m_btHelp, IDC_USER_LIST_HELP, "\\GRoom\\BTN_LIST_HELP.bmp", "玩家状态标志说明帮助"},
        {m_btOptions, IDC_USER_LIST_OPTIONS, "\\GRoom\\BTN_LIST_OPTIONS.bmp", "用户列表功能选项"},
        {m_btFind, IDC_USER_LIST_FIND, "\\GRoom\\BTN_MIDBAR_FIND_USER.bmp",
         "Pelloran，在全部服务器范围中寻找"},
        {m_btProps, IDC_USER_LIST_PROPS, "\\GRoom\\BTN_MIDBAR_PROP.bmp", nullptr},
        {m_btMail, IDC_USER_LIST_MAIL, "\\GRoom\\BTN_MIDBAR_MAIL.bmp", nullptr},
        {m_btGrow, IDC_USER_LIST_GROW, "\\GRoom\\BTN_MIDBAR_GROW.bmp", nullptr},
        {m_btMissions, IDC_USER_LIST_MISSIONS, "\\GRoom\\BTN_MIDBAR_MISSION.bmp", nullptr},
        {m_btFindEx, IDC_USER_LIST_FIND_EX, nullptr, nullptr},
        {m_btPhone, IDC_USER_LIST_PHONE, nullptr, nullptr},
        {m_btPause, IDC_USER_LIST_PAUSE, nullptr, nullptr},
    };
    m_ToolTip.Create(this);
    for (const Button& b : buttons) {
        b.button.SubclassDlgItem(static_cast<UINT>(b.id), this);
        if (b.picture != nullptr) {
            b.button.SetWindowText("");
            b.button.SetButtonImage(g_GlobalSettings.GetSkinPath(b.picture), FALSE);
        }
        if (b.tip != nullptr) {
            m_ToolTip.AddTool(&b.button, b.tip);
        }
    }
    m_ToolTip.Activate(TRUE);
}

// TRUE means the id belongs to this panel, not that the action worked: a cancelled search or a
// missing room still gives TRUE. FALSE leaves the id to the caller.
BOOL CDlgUserList::OnButton(UINT id) {
    switch (id) {
    case IDC_USER_LIST_OPTIONS:
        ShowOptionsMenu();
        return TRUE;
    case IDC_USER_LIST_HELP:
        ToggleHelpImage();
        return TRUE;
    case IDC_USER_LIST_FIND:
        RunPlayerSearch(GR_SUB_FIND_USER);
        return TRUE;
    case IDC_USER_LIST_FIND_EX:
        RunPlayerSearch(GR_SUB_FIND_USER_EX);
        return TRUE;
    case IDC_USER_LIST_PAUSE:
        PauseRefresh();
        return TRUE;
    case IDC_USER_LIST_GROW:
        ShowGrowthPage();
        return TRUE;
    case IDC_USER_LIST_PROPS:
        if (m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->GetPane().TogglePropPane();
        }
        return TRUE;
    case IDC_USER_LIST_MAIL:
        if (g_pControlBar != nullptr) {
            g_pControlBar->OnReceiveMail();
        }
        return TRUE;
    case IDC_USER_LIST_PHONE:
        if (m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->GetVoip().CallPhone();
        }
        return TRUE;
    case IDC_USER_LIST_MISSIONS:
        if (g_pControlBar != nullptr) {
            g_pControlBar->ShowMissionWeb();
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Asks for a game ID and name in a modal dialog and sends them over the room's link. Both search
// buttons share it and differ only in the sub-command they pass. FALSE covers a cancelled dialog
// and a room that is gone; otherwise the result is that of SendCommand.
BOOL CDlgUserList::RunPlayerSearch(BYTE sub) {
    CGlobalFindUser input(this);
    INT_PTR answer = IDCANCEL;
    {
        // Lives for the dialog alone; the inner block ends it before the checks and the send.
        const CRoomBusyScope busy(m_pContext->pBusyDepth);
        answer = input.DoModal();
    }
    // The room may have closed while the person typed: its link sends nothing then.
    if (answer != IDOK || m_pContext->pLink == nullptr || !CRoomFormView::IsValidRoom(m_pContext->pRoom)) {
        return FALSE;
    }
    // The game ID is the unsigned number typed; it travels in its 32 bits as they are.
    const CMD_GR_FindUser request =
        CRoomCodec::EncodeFindUser(static_cast<LONG>(input.GetGameID()), input.GetUserName());
    return m_pContext->pLink->SendCommand(&request, sizeof request, GR_MAIN_USER, sub, 0);
}

// A second press takes the legend away. If its window was already destroyed by other means, the
// object left behind counts as closed and a new one replaces it.
void CDlgUserList::ToggleHelpImage() {
    if (m_pHelpImage != nullptr && m_pHelpImage->GetSafeHwnd() != nullptr) {
        m_pHelpImage->DestroyWindow();
        m_pHelpImage.reset();
        return;
    }
    m_pHelpImage = std::make_unique<CDlgHelpImage>(this);
    if (!m_pHelpImage->Create(IDD_HELP_IMAGE, this)) {
        m_pHelpImage.reset();
        return;
    }
    // Its right edge at the button's right edge, its top at the button's bottom.
    CRect button;
    m_btHelp.GetWindowRect(&button);
    CRect legend;
    m_pHelpImage->GetWindowRect(&legend);
    // Both rectangles are in screen coordinates: with the button's right edge at 800 and a legend
    // 300 wide, the left edge is 500. SWP_NOSIZE makes the zero width and height ignored.
    m_pHelpImage->SetWindowPos(nullptr, button.right - legend.Width(), button.bottom, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER);
    m_pHelpImage->ShowWindow(SW_SHOW);
    m_pHelpImage->SetFocus();
}

// Hiding keeps the browser for the next call, which navigates it afresh. With no usable address or
// no panel window, a call to show changes nothing.
void CDlgUserList::ShowClubTip(bool shown) {
    if (!shown) {
        if (m_pClubTip != nullptr && m_pClubTip->GetSafeHwnd() != nullptr) {
            m_pClubTip->ShowWindow(SW_HIDE);
        }
        return;
    }
    const std::string url = ServicePage("Confra_Tip");
    if (url.empty() || m_hWnd == nullptr) {
        return;
    }
    if (m_pClubTip == nullptr) {
        RECT client{};
        GetClientRect(&client);
        auto tip = std::make_unique<CWebBrowser2>();
        // In a client area 200 wide and 400 high this spans 1 to 201 across and 22 to 377 down.
        const CRect place(1, 22, client.right + 1, client.bottom > 23 ? client.bottom - 23 : 22);
        if (!tip->Create("", WS_CHILD, place, this, IDC_USER_LIST_CLUB_TIP)) {
            return;
        }
        // Stored only once Create has succeeded, so a failure leaves m_pClubTip null and the next
        // call tries again.
        m_pClubTip = std::move(tip);
    }
    m_pClubTip->Navigate(url.c_str());
    m_pClubTip->ShowWindow(SW_SHOW);
}

void CDlgUserList::PauseRefresh() {
    // A pause already running is neither restarted nor lengthened.
    if (!m_bRefresh) {
        return;
    }
    m_bRefresh = FALSE;
    for (CRoomUserListCtrl* list : {&m_OnlineList, &m_ClubList, &m_AreaList}) {
        list->EnableRowMoves(FALSE);
    }
    m_btPause.EnableWindow(FALSE);
    m_nPauseCount = USER_LIST_PAUSE_SECONDS;
    SetTimer(USER_LIST_TIMER_PAUSE, 1000, nullptr);
}

// Counts the pause down, one tick a second. Starting at 3, the ticks show 2, 1 and 0, and the
// fourth one ends the pause, so it lasts a tick longer than the count.
void CDlgUserList::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != USER_LIST_TIMER_PAUSE) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (m_nPauseCount > 0) {
        --m_nPauseCount;
        m_btPause.SetWindowText(("暂停中(" + std::to_string(m_nPauseCount) + ")").c_str());
        return;
    }
    // SetTimer repeats until killed; without this the end of the pause would run again each
    // second.
    KillTimer(USER_LIST_TIMER_PAUSE);
    m_bRefresh = TRUE;
    for (CRoomUserListCtrl* list : {&m_OnlineList, &m_ClubList, &m_AreaList}) {
        list->EnableRowMoves(TRUE);
    }
    m_btPause.SetWindowText("暂停刷新");
    m_btPause.EnableWindow(TRUE);
}

void CDlgUserList::LayOutButtons(int cx, int cy) {
    // Until CreateButtons has subclassed the controls there is nothing to move; m_btOptions stands
    // for the whole set.
    if (m_btOptions.GetSafeHwnd() == nullptr) {
        return;
    }
    auto ownSize = [](CCoolButtonEx& button) {
        CRect rect;
        button.GetWindowRect(&rect);
        return rect;
    };
    // At cx = 400 help spans 379 to 399 and options 359 to 379, so they meet without overlapping.
    m_btHelp.MoveWindow(cx - 21, cy - 21, 20, 18);
    m_btOptions.MoveWindow(cx - 41, cy - 21, 20, 18); // clear of the help button right of it
    const CRect find = ownSize(m_btFind);
    m_btFind.MoveWindow(cx - 111, cy - 20, find.Width(), find.Height());
    m_btFindEx.MoveWindow(cx - 311, cy - 20, 71, 18);
    m_btPhone.MoveWindow(cx - 262, cy - 20, 71, 18);
    m_btPause.MoveWindow(cx - 190, cy - 20, 80, 18);
    // Matched by position to the buttons in the loop below, so both lists must keep the same order
    // and length.
    const int lefts[] = {3, 65, 110, 155};
    int i = 0;
    for (CCoolButtonEx* button : {&m_btProps, &m_btMail, &m_btGrow, &m_btMissions}) {
        const CRect own = ownSize(*button);
        button->MoveWindow(lefts[i++], cy - 20, own.Width(), own.Height());
    }
}

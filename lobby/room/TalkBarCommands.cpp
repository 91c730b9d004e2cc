// The talk bar's commands: its buttons (send, emotions, phrases, font, speaker, friends and the
// hidden clear, save, display and more), the display and font menus, the channel choice and tabs,
// the chat options, the links of the chat, and its layout.

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/DlgChatColor.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/services/FriendThread.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBox.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace {

// These must equal the texts of the combo's rows: OnChannelTab finds its row by them, and
// OnChannelChanged knows the club channel by its text alone.
constexpr LPCSTR kEverybody = "所有人";
constexpr LPCSTR kClub = "社团";

// The combo's row of a text, or -1.
int FindText(CComboBox& combo, LPCSTR text) {
    for (int row = 0; row < combo.GetCount(); ++row) {
        char item[64]{};
        combo.GetLBText(row, item);
        if (std::strcmp(item, text) == 0) {
            return row;
        }
    }
    return -1;
}

} // namespace

// ---- The chat's links ----

void CDlgTalkBar::OnLinkClicked(LPCSTR keyword, LPCSTR value) {
    DispatchChatLink(keyword, value, *this);
}

void CDlgTalkBar::OnLinkMenu(int x, int y, LPCSTR keyword, LPCSTR value) {
    DispatchChatLinkMenu(x, y, keyword, value, *this);
}

void CDlgTalkBar::OpenUrl(LPCSTR url) {
    DispatchChatLink("corvaneurl", url, *this);
}

// The chat view's report of a changed setting, with the new value behind two pointers. The flags
// kept here set the check marks of the display menu; other kinds are ignored, and the answer is 0
// in every case.
int CDlgTalkBar::OnSettingChanged(int kind, int** value) {
    if (value == nullptr || *value == nullptr) {
        return 0;
    }
    switch (kind) {
    case 2:
        m_bBlockPublic = **value;
        break;
    case 3:
        m_bBlockToMe = **value;
        break;
    case 4:
        m_bBlockPrivate = **value;
        break;
    default:
        break;
    }
    return 0;
}

void CDlgTalkBar::PrivateChatWith(DWORD userID) {
    if (m_pContext->pRoom != nullptr) {
        m_pContext->pRoom->GetUserCommands().PrivateChatWith(userID);
    }
}

void CDlgTalkBar::NavigateWeb(LPCSTR url) {
    if (g_pRoomOwner != nullptr) {
        g_pRoomOwner->NavigatePlaceWeb(url, 0, 0);
    }
}

void CDlgTalkBar::SelectSpecialProp(int kind) {
    if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
        props->SelectSpecialProp(kind);
    }
    // The shop says itself when there is no props client.
    if (m_pContext->pRoom != nullptr) {
        m_pContext->pRoom->GetProps().ShowShop();
    }
}

void CDlgTalkBar::UseSpeaker() {
    IPropertyOperate* props = g_GlobalSettings.GetPropsClient();
    const CUserItem* own = m_pContext->pOwnUser;
    // The notice appears only when the props client refuses the call. Without a props client or an
    // own user the button does nothing.
    if (props != nullptr && own != nullptr && !props->Loudspeaker(m_pPropertySink, own->m_szName)) {
        ::MessageBox(GetSafeHwnd(), "大喇叭功能暂未开通，谢谢!", "使用大喇叭", MB_OK | MB_ICONINFORMATION);
    }
}

void CDlgTalkBar::ShowUserMenu(DWORD userID, int x, int y) {
    if (m_pContext->pRoom != nullptr) {
        m_pContext->pRoom->GetUserCommands().ShowUserMenuById(userID, 1, x, y);
    }
}

// ---- The channel ----

void CDlgTalkBar::SetClubChannel(BOOL club) {
    // The club channel goes without emotions, phrases and font, so their buttons are disabled
    // while it is chosen.
    m_bClubChannel = club;
    for (CCoolButtonEx* button : {&m_btEmotions, &m_btPhrases, &m_btFont}) {
        button->EnableWindow(!club);
    }
}

// Takes the private target from the item data of the selected row. Rows that stand for no user
// carry 0, which becomes -1, as does having no selection; a row with data 1005 gives target 1005.
// The methods below that select a row from code call this themselves, because a combo box sends
// CBN_SELCHANGE only for the user's own choice.
void CDlgTalkBar::OnChannelChanged() {
    const int selected = m_cbChannel.GetCurSel();
    const DWORD_PTR data = selected >= 0 ? m_cbChannel.GetItemData(selected) : 0;
    m_nPrivateTarget = data == 0 ? -1 : static_cast<int>(data);
    char text[64]{};
    if (selected >= 0) {
        m_cbChannel.GetLBText(selected, text);
    }
    SetClubChannel(std::strcmp(text, kClub) == 0);
    m_edInput.SetFocus();
}

void CDlgTalkBar::OnChannelTab(int tab) {
    if (m_pChatView == nullptr) {
        return;
    }
    const bool club = tab == TALK_CHANNEL_CLUB;
    // The filter changes before the row is looked up, so when the combo lacks that row the view is
    // filtered while channel and target stay as they were.
    m_pChatView->SetFilter(club ? 5 : 4);
    const int row = FindText(m_cbChannel, club ? kClub : kEverybody);
    if (row < 0) {
        return;
    }
    m_cbChannel.SetCurSel(row);
    // SetCurSel sends no notification, so target and club state are set here. Unlike
    // OnChannelChanged this leaves the keyboard focus where it is.
    m_nPrivateTarget = -1;
    SetClubChannel(club);
}

LRESULT CDlgTalkBar::OnTabSelected(WPARAM wParam, LPARAM) {
    OnChannelTab(static_cast<int>(wParam));
    return 0;
}

// Key 0 selects the first row. Any other key selects its row, which is added when missing; a row
// found keeps the name it has, even if `name` differs.
void CDlgTalkBar::SelectChatTarget(DWORD userKey, LPCSTR name) {
    if (m_cbChannel.GetSafeHwnd() == nullptr) {
        return;
    }
    int row = 0;
    if (userKey != 0) {
        row = -1;
        for (int i = 0; i < m_cbChannel.GetCount() && row < 0; ++i) {
            row = m_cbChannel.GetItemData(i) == userKey ? i : -1;
        }
        if (row < 0) {
            // The key goes to the row AddString reports, since a sorted combo need not append at
            // the end.
            row = m_cbChannel.AddString(name != nullptr ? name : "");
            m_cbChannel.SetItemData(row, userKey);
        }
    }
    m_cbChannel.SetCurSel(row);
    OnChannelChanged();
}

// Adds the user without selecting the row. Key 0 is refused because it marks the rows that are no
// user's, and a key already listed is not added twice.
void CDlgTalkBar::AddChatTarget(DWORD userKey, LPCSTR name) {
    if (m_cbChannel.GetSafeHwnd() == nullptr || userKey == 0) {
        return;
    }
    for (int i = 0; i < m_cbChannel.GetCount(); ++i) {
        if (m_cbChannel.GetItemData(i) == userKey) {
            return;
        }
    }
    m_cbChannel.SetItemData(m_cbChannel.AddString(name != nullptr ? name : ""), userKey);
}

void CDlgTalkBar::RemoveChatTarget(DWORD userKey) {
    if (m_cbChannel.GetSafeHwnd() == nullptr || userKey == 0) {
        return;
    }
    for (int i = 0; i < m_cbChannel.GetCount(); ++i) {
        if (m_cbChannel.GetItemData(i) != userKey) {
            continue;
        }
        // Has to be read before the deletion, which leaves the combo without a selection if this
        // row was the chosen one.
        const bool selected = m_cbChannel.GetCurSel() == i;
        m_cbChannel.DeleteString(i);
        if (selected) {
            // Back to the first row, and through OnChannelChanged the private target is replaced
            // too, so no message goes on to the removed user.
            m_cbChannel.SetCurSel(0);
            OnChannelChanged();
        }
        return;
    }
}

// ---- The buttons ----

void CDlgTalkBar::OnPhrases() {
    if (m_pChannel == nullptr) {
        return;
    }
    char phrase[1024]{};
    {
        // The chat component runs its list modally: the room, and the channel with it, stay until
        // it returned.
        const CRoomBusyScope busy(m_pContext != nullptr ? m_pContext->pBusyDepth : nullptr);
        // A count rather than a flag, since messages handled during the modal list could open it
        // again.
        ++m_nPickingPhrase;
        m_pChannel->PickPhrase(phrase, sizeof phrase);
        --m_nPickingPhrase;
    }
    // If m_bReleaseAfterPick was set while the list was open, the outermost pick does the release
    // here, once no PickPhrase call is left on the stack. The phrase is dropped then.
    if (m_bReleaseAfterPick && m_nPickingPhrase == 0) {
        m_bReleaseAfterPick = FALSE;
        ReleaseChat();
        return;
    }
    // The phrase replaces the whole input text; it is not inserted at the caret.
    m_edInput.SetWindowText(phrase);
    m_edInput.SetFocus();
}

void CDlgTalkBar::OnEmotions() {
    if (m_pChannel == nullptr) {
        return;
    }
    HWND popup = nullptr;
    if (!m_pChannel->ShowEmotionPicker(m_hWnd, &popup, m_edInput.m_hWnd) || popup == nullptr) {
        return;
    }
    RECT button{};
    RECT bar{};
    RECT picker{};
    m_btEmotions.GetWindowRect(&button);
    GetWindowRect(&bar);
    ::GetWindowRect(popup, &picker);
    // The picker keeps its size and stands with its lower edge on the button's top. It starts at
    // the button's left but moves left so as not to pass the bar's right edge: with the button at
    // 700, the bar ending at 800 and a picker 200 wide, it starts at min(700, 600) = 600.
    const int width = picker.right - picker.left;
    const int height = picker.bottom - picker.top;
    ::MoveWindow(popup, std::min<int>(button.left, bar.right - width), button.top - height, width, height,
                 TRUE);
    ::ShowWindow(popup, SW_SHOW);
}

tagChatOptions CDlgTalkBar::CurrentChatOptions() {
    tagChatOptions options;
    options.style = g_ChatStyle;
    options.crText = g_LobbyOptions.m_crChatText;
    options.crBack = g_LobbyOptions.m_crChatBack;
    return options;
}

// Writes the options to the globals that CurrentChatOptions reads. Only the background colour goes
// to the view at once.
void CDlgTalkBar::ApplyChatOptions(const tagChatOptions& options) {
    g_ChatStyle = options.style;
    g_LobbyOptions.m_crChatText = options.crText;
    g_LobbyOptions.m_crChatBack = options.crBack;
    if (m_pChatView != nullptr) {
        const tagChatViewFormat format{1, options.crBack};
        m_pChatView->SetTextFormat(&format);
    }
    m_ChatHost.Invalidate(TRUE);
}

void CDlgTalkBar::OnFont() {
    CDlgChatColor dialog(this);
    dialog.SetOptions(CurrentChatOptions());
    INT_PTR answer = IDCANCEL;
    {
        // The dialog runs its own message loop, so the room is marked busy for just that time, as
        // with the phrase list. The scope ends before the answer is applied.
        const CRoomBusyScope busy(m_pContext != nullptr ? m_pContext->pBusyDepth : nullptr);
        answer = dialog.DoModal();
    }
    if (answer == IDOK) {
        ApplyChatOptions(dialog.GetOptions());
    }
    m_edInput.SetFocus();
}

void CDlgTalkBar::OnFriends() {
    IControlBar* bar = g_pControlBar;
    if (bar == nullptr) {
        return;
    }
    const bool online = bar->IsYixThreadRunning() && bar->IsYixOnline();
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFB to 5 it gives
    // 10 ms. The flag lets the first click through, when there is no earlier time to compare with.
    if (m_bFriendsClicked && now - m_dwFriendsClick < TALK_FRIENDS_INTERVAL_MS) {
        if (!online) {
            g_GlobalSettings.ShowSystemMessage("提示", "好友系统正在启动中，稍后再进行点击。",
                                               MB_ICONINFORMATION);
        }
        // An ignored click does not renew the time, so steady clicking cannot put off the next
        // accepted one.
        return;
    }
    m_bFriendsClicked = true;
    m_dwFriendsClick = now;
    // A running, online thread is only told to show its window; in any other state it is started.
    if (online) {
        bar->PostToYixThread(WM_FRIEND_SHOW, 5, 0);
    } else {
        bar->StartYixThread();
    }
}

void CDlgTalkBar::OnClear() {
    constexpr LPCSTR kQuestion = "确实要清除屏幕上的聊天内容吗？";
    // "No" is the default button, so a stray Enter does not clear the chat.
    constexpr UINT kFlags = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    const int answer = m_pContext->pRoom != nullptr ? m_pContext->pRoom->ShowMessage(kQuestion, kFlags)
                                                    : AfxMessageBox(kQuestion, kFlags);
    if (answer == IDYES && m_pChatView != nullptr) {
        m_pChatView->Clear();
    }
}

void CDlgTalkBar::OnDisplayMenu() {
    CMenu menu;
    if (!menu.CreatePopupMenu()) {
        return;
    }
    menu.AppendMenu(MF_STRING | MF_DISABLED, 0, "【 聊天频道 】");
    menu.AppendMenu(MF_STRING | (m_bBlockPublic ? MF_CHECKED : 0), ID_TALK_BLOCK_PUBLIC, "屏蔽公聊信息");
    menu.AppendMenu(MF_STRING | (m_bBlockToMe ? MF_CHECKED : 0), ID_TALK_BLOCK_TO_ME, "屏蔽对我的信息");
    menu.AppendMenu(MF_STRING | (m_bBlockPrivate ? MF_CHECKED : 0), ID_TALK_BLOCK_PRIVATE, "屏蔽私聊");
    CRect button;
    m_btDisplay.GetWindowRect(&button);
    // The menu opens 68 pixels above the button's top. The choice arrives as a WM_COMMAND at this
    // window and so ends up in OnBarCommand.
    menu.TrackPopupMenu(TPM_LEFTALIGN, button.left, button.top - 68, this);
}

void CDlgTalkBar::SetToolbarMode(BOOL expanded) {
    m_bToolbarExpanded = expanded;
    for (CCoolButtonEx* button : {&m_btPhrases, &m_btFont}) {
        if (button->GetSafeHwnd() != nullptr) {
            button->ShowWindow(expanded ? SW_SHOW : SW_HIDE);
        }
    }
    // Showing or hiding buttons does not change the bar's size and brings no WM_SIZE, so the
    // layout is done again from the current client area.
    if (m_hWnd != nullptr) {
        RECT client{};
        GetClientRect(&client);
        LayOut(client.right, client.bottom);
    }
}

BOOL CDlgTalkBar::OnBarCommand(UINT id, UINT code) {
    // The text style commands only point this at their flag and leave the switch, to be toggled
    // together below it; the other commands return from within the switch.
    BOOL* style = nullptr;
    switch (id) {
    case IDC_TALK_SEND:
        if (m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->GetChat().SendChatMessage();
        }
        return TRUE;
    case IDC_TALK_CHANNEL:
        // The combo's other notifications end here as well, handled by doing nothing.
        if (code == CBN_SELCHANGE) {
            OnChannelChanged();
        }
        return TRUE;
    case IDC_TALK_PHRASES:
        OnPhrases();
        return TRUE;
    case IDC_TALK_EMOTIONS:
        OnEmotions();
        return TRUE;
    case IDC_TALK_FONT:
        OnFont();
        return TRUE;
    case IDC_TALK_SPEAKER:
        UseSpeaker();
        return TRUE;
    case IDC_TALK_FRIENDS:
        OnFriends();
        return TRUE;
    case IDC_TALK_CLEAR:
        OnClear();
        return TRUE;
    case IDC_TALK_SAVE:
        if (m_pChatView != nullptr) {
            m_pChatView->SaveToFile(0);
        }
        return TRUE;
    case IDC_TALK_DISPLAY:
        OnDisplayMenu();
        return TRUE;
    case IDC_TALK_MORE:
        SetToolbarMode(!m_bToolbarExpanded);
        return TRUE;
    case ID_TALK_BLOCK_PUBLIC:
    case ID_TALK_BLOCK_TO_ME:
    case ID_TALK_BLOCK_PRIVATE:
        // The view toggles and reports the new state back through OnSettingChanged.
        if (m_pChatView != nullptr) {
            // The numbers are the view's own for the three blocks. OnChannelTab uses the same call
            // with 4 and 5.
            m_pChatView->SetFilter(id == ID_TALK_BLOCK_PUBLIC ? 1 : id == ID_TALK_BLOCK_TO_ME ? 2 : 0);
        }
        return TRUE;
    case ID_TALK_ACCEPT_ALL_PROPS:
        g_GlobalSettings.m_bAcceptAllProp = !g_GlobalSettings.m_bAcceptAllProp;
        return TRUE;
    case ID_TALK_BOLD:
        style = &g_ChatStyle.bBold;
        break;
    case ID_TALK_ITALIC:
        style = &g_ChatStyle.bItalic;
        break;
    case ID_TALK_UNDERLINE:
        style = &g_ChatStyle.bUnderline;
        break;
    case ID_TALK_SCROLL:
        style = &g_ChatStyle.bScroll;
        break;
    case ID_TALK_FIRE:
        style = &g_ChatStyle.bFire;
        break;
    case ID_TALK_EMBOSS:
        style = &g_ChatStyle.bEmboss;
        break;
    default:
        return FALSE;
    }
    *style = !*style;
    m_edInput.SetFocus();
    return TRUE;
}

BOOL CDlgTalkBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The base class sees only the commands the bar does not know.
    return OnBarCommand(LOWORD(wParam), HIWORD(wParam)) || CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgTalkBar::PreTranslateMessage(MSG* pMsg) {
    // The tooltip gets the message first, since the Enter branch below returns without passing it
    // on.
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        m_ToolTip.RelayEvent(pMsg);
    }
    // Enter sends the message and is swallowed even without a room; otherwise the dialog would
    // take it as a press of its default button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->GetChat().SendChatMessage();
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- Layout ----

void CDlgTalkBar::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayOut(cx, cy);
}

void CDlgTalkBar::LayOut(int cx, int cy) {
    // A size message can arrive while the dialog is being created, before its controls exist.
    if (m_edInput.GetSafeHwnd() == nullptr) {
        return;
    }
    if (m_bToolbarExpanded) {
        // The send button ends with the bar, beside the input; the tool row stands between the
        // channel tabs (18 high at cy - 60) and the input (at cy - 20).
        m_btSend.MoveWindow(cx - 21, cy - 22, 19, 22);
        int x = 0;
        for (CCoolButtonEx* button : {&m_btEmotions, &m_btPhrases, &m_btFont, &m_btSpeaker, &m_btFriends}) {
            CRect own;
            button->GetWindowRect(&own);
            // A button without a width yet counts as 44 wide.
            const int width = own.Width() > 0 ? own.Width() : 44;
            // A button that would not fit is moved to the client's lower right corner, outside the
            // visible area, rather than hidden. In a bar 200 wide, buttons of 44 start at 0, 49,
            // 98, 147 and 196; the fourth fails because 147 + 56 = 203, so three are seen.
            if (x + 56 < cx) {
                button->MoveWindow(x, cy - 42, width, 22);
            } else {
                button->MoveWindow(cx, cy, width, 22);
            }
            x += width + 5;
        }
        m_ChatHost.MoveWindow(0, 0, cx, std::max(cy - 60, 0));
        // From 80, where the channel combo ends, to cx - 21, where the send button begins. The
        // widths and heights stop at 0 in a very small bar.
        m_edInput.MoveWindow(80, cy - 20, std::max(cx - 101, 0), 20);
    } else {
        // The collapsed bar has a single row: the input ends at cx - 119, then come send, speaker
        // at cx - 100 and emotions at cx - 56, each starting where the one before ends.
        m_btSend.MoveWindow(cx - 119, cy - 22, 19, 22);
        m_btEmotions.MoveWindow(cx - 56, cy - 22, 44, 22);
        m_btSpeaker.MoveWindow(cx - 100, cy - 22, 44, 22);
        m_ChatHost.MoveWindow(0, 0, cx, std::max(cy - 22, 0));
        m_edInput.MoveWindow(80, cy - 20, std::max(cx - 199, 0), 20);
    }
    // The platform's combo box drops its list below its own height.
    m_cbChannel.MoveWindow(0, cy - 20, 80, 20);
    m_ChannelTabs.SetOrigin(0, cy - 60);
    Invalidate(TRUE);
}

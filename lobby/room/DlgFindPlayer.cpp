/*
 * Searches the room's users by name, by id or by both and shows the hits in a list. OnInitDialog
 * builds the list below the buttons, OnOK empties and refills it, UpdatePlayer and RemovePlayer
 * change it between searches, and OnNotify passes clicks on to the room's user commands. The room
 * is reached through m_pContext, which may be null. The window or its room can go away while a
 * message box is up, so OnOK checks for both before it goes on.
 */
#include "lobby/room/DlgFindPlayer.h"

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/DialogOnTop.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/ListViewTypes.h"
#include "platform/controls/Notify.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// Even 31 two-byte characters and the terminator, 63 bytes, fit the 64-byte buffer that OnOK reads
// into.
constexpr int kNameLimit = 31;
// Ten digits hold the largest 32-bit id, 4294967295, but also admit larger numbers, which TypedID
// turns into 0.
constexpr int kIdLimit = 10;
constexpr unsigned long long kLargestID = 0xFFFFFFFFull;

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_FIND_PLAYER;
        t.caption = "查找玩家：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER;
        t.cx = 300;
        t.cy = 200;
        const DWORD edit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        t.controls = {
            {0, "Static", "用户名：", WS_CHILD | WS_VISIBLE, 6, 8, 34, 10},
            {IDC_FIND_PLAYER_NAME, "Edit", "", edit, 40, 6, 90, 13},
            {0, "Static", "游戏 ID：", WS_CHILD | WS_VISIBLE, 136, 8, 36, 10},
            {IDC_FIND_PLAYER_ID, "Edit", "", edit | ES_NUMBER, 172, 6, 70, 13},
            {IDC_FIND_PLAYER_FRIENDS, "Button", "只显示我的游戏好友", button | BS_AUTOCHECKBOX, 6, 24, 120,
             12},
            {IDOK, "Button", "查找", button | BS_DEFPUSHBUTTON, 190, 22, 48, 15},
            {IDCANCEL, "Button", "取消", button, 244, 22, 48, 15},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

std::string Trimmed(std::string text) {
    // Takes an unsigned char because isspace is undefined for the negative values that GBK bytes
    // have in a signed char.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    // Text of blanks alone is emptied here already, and the second erase then has nothing to
    // remove.
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

// The user id typed: 0 when empty, not a number, or beyond 32 bits.
DWORD TypedID(const std::string& text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return 0;
    }
    // Parsing into 64 bits keeps a too large number recognisable: "4294967296" comes out whole and
    // is refused, where a 32-bit value would have wrapped to 0. Still longer digit strings
    // saturate at the 64-bit maximum and are refused as well.
    const unsigned long long id = std::strtoull(text.c_str(), nullptr, 10);
    return id <= kLargestID ? static_cast<DWORD>(id) : 0;
}

} // namespace

CDlgFindPlayer::CDlgFindPlayer(tagRoomContext* context)
    : CSkinDialog(IDD_FIND_PLAYER, nullptr), m_pContext(context), m_UserList(context) {
    RegisterTemplate();
}

CDlgFindPlayer::~CDlgFindPlayer() {
    // The window goes here, while m_UserList and the other members its handlers use still exist.
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

BOOL CDlgFindPlayer::ShowOnTop(CWnd* parent) {
    return ShowDialogOnTop(*this, IDD_FIND_PLAYER, parent);
}

BOOL CDlgFindPlayer::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // The result list fills the window below the buttons.
    RECT client{};
    GetClientRect(&client);
    RECT button{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDOK), &button);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&button), 2);
    // The button's rectangle has been mapped from screen to client coordinates, so its lower edge
    // can place the list: with a bottom of 60 the list starts at 66, and 8 pixels stay free on the
    // other three sides.
    const RECT list{8, button.bottom + 6, client.right - 8, client.bottom - 8};
    m_UserList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, list, this,
                      IDC_FIND_PLAYER_LIST);
    m_UserList.InitListCtrl();
    if (m_pContext != nullptr && m_pContext->pUserManage != nullptr) {
        m_UserList.SetScoreParser(m_pContext->pUserManage->GetScoreParser());
    }
    // The columns are handed over only here, so a SetColumns call while the window is open shows
    // no effect until the window is created again.
    m_UserList.SetColumns(m_Columns.data(), static_cast<WORD>(m_Columns.size()));
    SendDlgItemMessage(IDC_FIND_PLAYER_NAME, EM_LIMITTEXT, kNameLimit, 0);
    SendDlgItemMessage(IDC_FIND_PLAYER_ID, EM_LIMITTEXT, kIdLimit, 0);
    return TRUE;
}

void CDlgFindPlayer::OnOK() {
    char text[64]{};
    GetDlgItemText(IDC_FIND_PLAYER_NAME, text, sizeof(text));
    const std::string name = Trimmed(text);
    GetDlgItemText(IDC_FIND_PLAYER_ID, text, sizeof(text));
    const DWORD userID = TypedID(Trimmed(text));
    CWnd* nameBox = GetDlgItem(IDC_FIND_PLAYER_NAME);
    // The window's boxes hold the room (the window is the room's) and, after them, the window
    // goes on only while it and its room are there.
    const CRoomBusyScope busy(m_pContext != nullptr ? m_pContext->pBusyDepth : nullptr);
    const CRoomFormView* const room = m_pContext != nullptr ? m_pContext->pRoom : nullptr;
    // Without a room the window handle alone decides.
    const auto stillOpen = [this, room] {
        return GetSafeHwnd() != nullptr && (room == nullptr || CRoomFormView::IsValidRoom(room));
    };
    // One criterion is enough. An id that TypedID could not accept counts as not given, just like
    // a typed 0.
    if (name.empty() && userID == 0) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "请输入查找的用户名字或者游戏 ID 号码！",
                                           MB_ICONINFORMATION);
        if (stillOpen()) {
            nameBox->SetFocus();
        }
        return;
    }
    // The list's own removal keeps its row order in step.
    while (m_UserList.GetItemCount() > 0) {
        // Takes row 0 each time, since the rows behind it move up.
        m_UserList.RemoveUser(m_UserList.GetUserAt(0));
    }
    std::vector<CUserItem*> found;
    IGameUserManage* users = m_pContext != nullptr ? m_pContext->pUserManage : nullptr;
    if (users != nullptr) {
        if (!name.empty()) {
            // Only single-byte letters fold: a GBK character's trail byte may look like a letter.
            users->FindUsersByName(platform::GbkToLower(name).c_str(), found);
        }
        // The criteria add up instead of narrowing each other: with a name and an id given, the
        // user with that id is listed even if his name does not match.
        if (userID != 0) {
            if (CUserItem* user = users->FindUserById(userID)) {
                found.push_back(user);
            }
        }
    }
    // Read at the time of the search, so ticking the box later does not filter the list already
    // shown.
    const bool friendsOnly = IsDlgButtonChecked(IDC_FIND_PLAYER_FRIENDS) == BST_CHECKED;
    for (CUserItem* user : found) {
        if (!friendsOnly || user->m_cbRelation == USER_RELATION_FRIEND) {
            m_UserList.AddUser(user, -1);
        }
    }
    // Counts the rows and not the entries of found, so matches left out by the friends filter lead
    // to this offer too.
    if (m_UserList.GetItemCount() == 0 &&
        g_GlobalSettings.ShowSystemMessage(nullptr,
                                           "无法在此游戏房间中找到符合条件的玩家，是否使用“Pelloran”寻找？",
                                           MB_YESNO | MB_ICONQUESTION) == IDYES) {
        if (!stillOpen()) {
            return;
        }
        ShowWindow(SW_HIDE);
        if (m_ServiceSearch) {
            m_ServiceSearch();
        }
        // The callback may itself have closed this window, so the handle is tested again before
        // destroying it.
        if (GetSafeHwnd() != nullptr) {
            DestroyWindow();
        }
        return;
    }
    // Reached after hits as well as after a declined offer; in the second case the window may have
    // gone while the box was up.
    if (stillOpen()) {
        nameBox->SetFocus();
    }
}

BOOL CDlgFindPlayer::UpdatePlayer(CUserItem* user) {
    // Without a window there is no list to change, so the call is dropped; the result is TRUE
    // either way.
    if (GetSafeHwnd() != nullptr && user != nullptr) {
        if (user->m_cbStatus == 0) {
            m_UserList.RemoveUser(user);
        } else {
            m_UserList.UpdateUser(user);
        }
    }
    return TRUE;
}

BOOL CDlgFindPlayer::RemovePlayer(CUserItem* user) {
    if (GetSafeHwnd() != nullptr && user != nullptr) {
        m_UserList.RemoveUser(user);
    }
    return TRUE;
}

BOOL CDlgFindPlayer::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The sender and the code are tested first because only these click notifications may be read
    // as NMITEMACTIVATE below.
    if (header != nullptr && header->idFrom == IDC_FIND_PLAYER_LIST &&
        (header->code == NM_CLICK || header->code == NM_RCLICK)) {
        const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        CUserItem* user = m_UserList.GetUserAt(item->iItem);
        CRoomFormView* room = m_pContext != nullptr ? m_pContext->pRoom : nullptr;
        // The room is checked for validity before use, and the room options choose the action
        // separately for left and right clicks.
        if (user != nullptr && room != nullptr && CRoomFormView::IsValidRoom(room)) {
            room->GetUserCommands().OnUserListAction(*user, header->code == NM_CLICK
                                                                ? g_RoomOptions.nActionLeftClickList
                                                                : g_RoomOptions.nActionRightClickList);
        }
        // The click counts as handled even when it met no user or no valid room.
        return TRUE;
    }
    return CSkinDialog::OnNotify(wParam, lParam, pResult);
}

/*
 * Shows the result of a player search in one reusable window, with the player's details above a
 * list of rooms. The window should exist before results are filled in: AddRoomRow stores rows
 * without it but does not list them later, and ShowUserInfo does nothing. A result is built by
 * clearing the old one, writing the player through GetFoundUser, adding the rooms and calling
 * ShowUserInfo. m_Rooms and the list control are changed together, so an index means the same row
 * in both.
 */
#include "lobby/logon/GlobalFindResult.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/ListViewTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/user/User.h"

#include <cstring>

CGlobalFindResult& GlobalFindResult() {
    static CGlobalFindResult window;
    return window;
}

namespace {

// A row of 64 bytes holds the kind name in bytes 16 to 31 and the room name in bytes 32 to 63, so
// the second field ends exactly at the row's end.
constexpr int kKindNameAt = 16;
constexpr int kKindNameSize = 16;
constexpr int kRoomNameAt = 32;
constexpr int kRoomNameSize = 32;
constexpr int kAvatarWidth = 80;
constexpr int kAvatarHeight = 125;

// The fields ClearResult empties; a new edit that shows player data belongs here too, or it would
// keep the previous player's text.
const int kEdits[] = {IDC_FIND_RESULT_NAME, IDC_FIND_RESULT_SIGNATURE, IDC_FIND_RESULT_GAMEID,
                      IDC_FIND_RESULT_AREA, IDC_FIND_RESULT_SEX_AGE,   IDC_FIND_RESULT_CLUB};

// A name that fills its field has no terminator, so the length is bounded by the field size.
std::string TextAt(const BYTE* row, int at, int size) {
    const char* text = reinterpret_cast<const char*>(row + at);
    return std::string(text, strnlen(text, static_cast<std::size_t>(size)));
}

// 9-point dialog units, 1.5 pixels each: 480 x 390 pixels.
void RegisterTemplate() {
    static const bool registered = [] {
        // The static initialiser makes the registration happen once, however often a dialog object
        // is constructed.
        platform::DialogTemplate t;
        t.id = IDD_GLOBAL_FIND_RESULT;
        t.caption = "Pelloran结果：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 320;
        t.cy = 260;
        const DWORD text = WS_CHILD | WS_VISIBLE | SS_LEFT;
        const DWORD edit = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
        t.controls = {
            {IDC_FIND_RESULT_FACE, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 23, 23},
            {0xFFFF, "Static", "用户名：", text, 40, 12, 40, 12},
            {IDC_FIND_RESULT_NAME, "Edit", "", edit, 82, 10, 140, 14},
            {0xFFFF, "Static", "游戏 ID：", text, 40, 30, 40, 12},
            {IDC_FIND_RESULT_GAMEID, "Edit", "", edit, 82, 28, 140, 14},
            {0xFFFF, "Static", "性别年龄：", text, 40, 48, 40, 12},
            {IDC_FIND_RESULT_SEX_AGE, "Edit", "", edit, 82, 46, 140, 14},
            {0xFFFF, "Static", "地区：", text, 40, 66, 40, 12},
            {IDC_FIND_RESULT_AREA, "Edit", "", edit, 82, 64, 140, 14},
            {0xFFFF, "Static", "俱乐部：", text, 40, 84, 40, 12},
            {IDC_FIND_RESULT_CLUB, "Edit", "", edit, 82, 82, 140, 14},
            {0xFFFF, "Static", "签名：", text, 40, 102, 40, 12},
            {IDC_FIND_RESULT_SIGNATURE, "Edit", "", edit, 82, 100, 140, 14},
            {IDC_FIND_RESULT_ROOMS, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 10, 122,
             300, 108},
            {IDCANCEL, "Button", "关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 135, 236, 50, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CGlobalFindResult::CGlobalFindResult() : CSkinDialog(IDD_GLOBAL_FIND_RESULT, nullptr) {
    // The base constructor only gets the id, so registering here is early enough as long as it
    // precedes Create.
    RegisterTemplate();
}

BOOL CGlobalFindResult::CreateOnce(CWnd* parent) {
    // With a window already there, Create is skipped and the given parent is ignored.
    return m_hWnd != nullptr || Create(IDD_GLOBAL_FIND_RESULT, parent);
}

BOOL CGlobalFindResult::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btClose.SubclassDlgItem(IDCANCEL, this);
    m_RoomList.SubclassDlgItem(IDC_FIND_RESULT_ROOMS, this);
    m_Face.SubclassDlgItem(IDC_FIND_RESULT_FACE, this);
    // One list of the room images for the program's life, whichever window shows it.
    static CImageList* const rooms = [] {
        auto* list = new CImageList; // kept to the end of the process, never deleted
        list->Create(IDB_FIND_RESULT_ROOMS, 16, 1, RGB(255, 0, 255));
        return list;
    }();
    // If the bitmap could not be loaded, the list simply works without images.
    if (rooms->GetSafeHandle() != nullptr) {
        m_RoomList.SetImageList(rooms, LVSIL_SMALL);
    }
    m_RoomList.InsertColumn(0, "游戏类型", LVCFMT_LEFT, 88);
    m_RoomList.InsertColumn(1, "游戏房间名字", LVCFMT_LEFT, 200);
    RECT client{};
    GetClientRect(&client);
    // In a client area 480 pixels wide the avatar spans 382 to 462, right of the edits, which end
    // at (82 + 140) * 1.5 = 333.
    const RECT avatar{client.right - 98, 27, client.right - 98 + kAvatarWidth, 27 + kAvatarHeight};
    m_Avatar.Create(IDD_AVATAR, this);
    m_Avatar.MoveWindow(&avatar, FALSE);
    m_Avatar.ShowWindow(SW_SHOW);
    CenterWindow();
    return TRUE;
}

void CGlobalFindResult::ClearResult() {
    // The player and rows are reset even without a window; the room's server id is left as it was.
    m_User = tagFoundUser{};
    m_Rooms.clear();
    if (m_hWnd == nullptr) {
        return;
    }
    m_RoomList.DeleteAllItems();
    for (int id : kEdits) {
        SetDlgItemText(id, "");
    }
}

void CGlobalFindResult::AddRoomRow(const BYTE (&row)[FIND_RESULT_ROOM_ROW]) {
    std::array<BYTE, FIND_RESULT_ROOM_ROW> copy{};
    std::memcpy(copy.data(), row, FIND_RESULT_ROOM_ROW);
    // Inserting at the front matches InsertItem at 0 below. After rooms A and B arrive, both hold
    // B at row 0 and A at row 1, which GetRoomName relies on.
    m_Rooms.insert(m_Rooms.begin(), copy);
    if (m_hWnd == nullptr) {
        return;
    }
    m_RoomList.InsertItem(0, TextAt(row, kKindNameAt, kKindNameSize).c_str(), 0);
    m_RoomList.SetItemText(0, 1, TextAt(row, kRoomNameAt, kRoomNameSize).c_str());
}

std::string CGlobalFindResult::GetRoomName(int row) const {
    // A row outside the list, such as the -1 of an empty selection, gives an empty string.
    return row >= 0 && row < GetRoomCount()
               ? TextAt(m_Rooms[static_cast<std::size_t>(row)].data(), kRoomNameAt, kRoomNameSize)
               : std::string();
}

void CGlobalFindResult::ShowUserInfo(LPCSTR sexAgeCaption) {
    if (m_hWnd == nullptr) {
        return;
    }
    SetDlgItemText(IDC_FIND_RESULT_NAME, m_User.szName);
    SetDlgItemText(IDC_FIND_RESULT_CLUB, m_User.szClub);
    SetDlgItemText(IDC_FIND_RESULT_GAMEID,
                   platform::FormatString("%lu", static_cast<unsigned long>(m_User.dwGameID)).c_str());
    SetDlgItemText(IDC_FIND_RESULT_SIGNATURE,
                   m_User.szUnderWrite[0] != '\0' ? m_User.szUnderWrite : "这家伙没有填写");
    // Without a province the area is not written at all, even if a city is known, so the field is
    // blank only if ClearResult ran before.
    if (m_User.szProvince[0] != '\0') {
        SetDlgItemText(IDC_FIND_RESULT_AREA,
                       platform::FormatString("%s %s", m_User.szProvince, m_User.szCity).c_str());
    }
    SetDlgItemText(IDC_FIND_RESULT_SEX_AGE, sexAgeCaption != nullptr ? sexAgeCaption : "");
    m_Face.SetLogo(m_User.wFace);
    m_Avatar.ShowAvatar(m_User.dwGameID, m_User.szAvatarUrl, m_User.cbSex, static_cast<int>(m_User.dwAvatar));
}

// Hides the window instead of ending the dialog, so CreateOnce finds it again. The rows are gone
// afterwards, so a room name has to be read before closing.
void CGlobalFindResult::OnCancel() {
    ClearResult();
    ShowWindow(SW_HIDE);
}

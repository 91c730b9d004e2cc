/*
 * Asks for a player's name or game ID and keeps the answer for the caller to read once the dialog
 * has ended with IDOK. OnOK copies both fields into members, turns the ID text into a number
 * through ParseGameID and accepts if either one is usable. A game ID of 0 stands for none
 * throughout.
 */
#include "lobby/logon/GlobalFindUser.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/MessageBox.h"
#include "platform/user/User.h"

#include <cctype>
#include <cstring>

namespace {

// One less than the size of m_szUserName, leaving room for the terminator.
constexpr int kNameChars = 31;
constexpr int kGameIDChars = 10;

// 9-point dialog units, 1.5 pixels each.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_GLOBAL_FIND_USER;
        t.caption = "Pelloran：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 220;
        t.cy = 140;
        const DWORD text = WS_CHILD | WS_VISIBLE | SS_LEFT;
        const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        t.controls = {
            {0xFFFF, "Static", "输入需要寻找的玩家的用户名或者游戏 ID", text, 14, 10, 200, 12},
            {0xFFFF, "Static", "用户名：", text, 24, 32, 50, 12},
            {IDC_FIND_USER_NAME, "Edit", "", edit, 76, 30, 110, 14},
            {0xFFFF, "Static", "游戏 ID：", text, 24, 54, 50, 12},
            {IDC_FIND_USER_GAMEID, "Edit", "", edit | ES_NUMBER, 76, 52, 110, 14},
            {0xFFFF, "Static", "全部服务器范围查找用户功能只对会员开放", text, 14, 76, 200, 12},
            {IDC_FIND_USER_MEMBER_LINK, "Static", "我要了解更多的会员功能信息", text | SS_NOTIFY, 14, 92, 200,
             12},
            {IDOK, "Button", "查找", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 114, 50, 16},
            {IDCANCEL, "Button", "取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 120, 114, 50, 16},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CGlobalFindUser::CGlobalFindUser(CWnd* parent) : CSkinDialog(IDD_GLOBAL_FIND_USER, parent) {
    RegisterTemplate();
}

std::string CGlobalFindUser::MemberPage() {
    return g_GlobalSettings.GetServicePage("/CorvaneJump/HuiYuan/");
}

// "4294967295" is accepted as the largest 32-bit value, while "4294967296" gives 0. Leading zeros
// count towards the ten characters, so "0000000012" gives 12.
DWORD CGlobalFindUser::ParseGameID(LPCSTR text) {
    if (text == nullptr || text[0] == '\0' || std::strlen(text) > static_cast<std::size_t>(kGameIDChars)) {
        return 0;
    }
    // Ten digits reach at most 9999999999, which fits 64 bits, so the range can be checked once
    // after the loop.
    unsigned long long value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        // The cast matters because bytes of double-byte text are negative as plain char, which
        // isdigit does not accept. The number style of the edit does not stop pasted letters.
        if (!std::isdigit(static_cast<unsigned char>(*c))) {
            return 0;
        }
        value = value * 10 + static_cast<unsigned>(*c - '0');
    }
    return value <= 0xFFFFFFFFull ? static_cast<DWORD>(value) : 0;
}

BOOL CGlobalFindUser::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btFind.SubclassDlgItem(IDOK, this);
    m_btCancel.SubclassDlgItem(IDCANCEL, this);
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_FIND_USER_NAME), EM_LIMITTEXT, kNameChars, 0);
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_FIND_USER_GAMEID), EM_LIMITTEXT, kGameIDChars, 0);
    CenterWindow();
    return TRUE;
}

BOOL CGlobalFindUser::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The static control sends this click only because its template entry has SS_NOTIFY. The click
    // counts as handled even when no page can be opened, and the dialog stays open.
    if (LOWORD(wParam) == IDC_FIND_USER_MEMBER_LINK && HIWORD(wParam) == STN_CLICKED) {
        const std::string page = MemberPage();
        if (g_pControlBar != nullptr && !page.empty()) {
            g_pControlBar->NavigatePlaceWeb(page.c_str(), 0, 0);
        }
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CGlobalFindUser::OnOK() {
    char gameID[16]{};
    GetDlgItemText(IDC_FIND_USER_GAMEID, gameID, sizeof gameID);
    GetDlgItemText(IDC_FIND_USER_NAME, m_szUserName, sizeof m_szUserName);
    m_dwGameID = ParseGameID(gameID);
    // A valid name is enough even if the ID text is unusable, in which case GetGameID returns 0.
    // When both are given both are kept, and the choice is the caller's.
    if (m_dwGameID != 0 || m_szUserName[0] != '\0') {
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox("输入错误，请输入需要寻找的玩家的用户名或者游戏 ID！", MB_OK | MB_ICONERROR);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_FIND_USER_GAMEID));
}

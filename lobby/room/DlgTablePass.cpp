/*
 * Asks for a table's password in a modal dialog. Ask is the whole path: it builds the dialog on
 * the stack, SetTable seeds table and password, DoModal shows them through OnInitDialog, OnOK
 * stores the typed text, and GetPassword copies it out. The password lives in a member array that
 * the destructor overwrites, whichever way the dialog ended.
 */
#include "lobby/room/DlgTablePass.h"

#include "lobby/room/TableResources.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

// Static, so the value OnOK stores is the one the next dialog starts with.
BOOL CDlgTablePass::s_bOverride = TRUE;

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_TABLE_PASS;
        t.caption = "设置桌子密码：";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER;
        t.cx = 188;
        t.cy = 115;
        t.controls = {
            {IDC_TABLE_PASS_PICTURE, "Static", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 188, 30},
            {IDC_TABLE_PASS_FRAME, "Static", "", WS_CHILD | SS_ETCHEDFRAME, 6, 34, 176, 56},
            {IDC_TABLE_PASS_TABLE, "Static", "桌子号码：", WS_CHILD | WS_VISIBLE | SS_LEFT, 14, 40, 160, 10},
            {0, "Static", "输入该游戏桌的密码：", WS_CHILD | WS_VISIBLE | SS_LEFT, 14, 54, 160, 10},
            {IDC_TABLE_PASS_EDIT, "Edit", "",
             WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, 14, 68, 160, 14},
            {IDC_TABLE_PASS_OVERRIDE, "Button", "覆盖设置选项中携带密码/*不再显示了*/",
             WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 14, 84, 160, 10},
            {IDOK, "Button", "坐下", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 95, 50, 15},
            {IDCANCEL, "Button", "取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 128, 95, 50, 15},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgTablePass::CDlgTablePass(CWnd* parent) : CSkinDialog(IDD_TABLE_PASS, parent) {
    RegisterTemplate();
}

CDlgTablePass::~CDlgTablePass() {
    platform::WipeSecret(m_szPassword, sizeof(m_szPassword));
}

// Call this before DoModal, since OnInitDialog reads both members; a null password leaves the edit
// empty.
BOOL CDlgTablePass::SetTable(WORD tableID, LPCSTR password) {
    m_wTableID = tableID;
    platform::CopyGbk(m_szPassword, password != nullptr ? password : "");
    return TRUE;
}

BOOL CDlgTablePass::GetPassword(char (&password)[16], BOOL& override) const {
    platform::CopyGbk(password, m_szPassword);
    override = s_bOverride;
    return TRUE;
}

// On any result but IDOK the caller's array is left untouched. On IDOK it gets a copy of its own,
// which the wipe in the destructor does not reach.
BOOL CDlgTablePass::Ask(CWnd* parent, WORD tableID, LPCSTR carried, char (&password)[16]) {
    CDlgTablePass dialog(parent);
    dialog.SetTable(tableID, carried);
    if (dialog.DoModal() != IDOK) {
        return FALSE;
    }
    BOOL override = FALSE;
    return dialog.GetPassword(password, override);
}

BOOL CDlgTablePass::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // Table ids count from 0 and the label from 1, so id 4 shows as "[ - 5 - ]".
    SetDlgItemText(IDC_TABLE_PASS_TABLE,
                   platform::FormatString("[ - %d - ] 号游戏桌：", m_wTableID + 1).c_str());
    if (HBITMAP banner = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDB_TABLE_PASS))) {
        ::SendMessage(::GetDlgItem(m_hWnd, IDC_TABLE_PASS_PICTURE), STM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(banner));
    }
    HWND edit = ::GetDlgItem(m_hWnd, IDC_TABLE_PASS_EDIT);
    ::SendMessage(edit, EM_LIMITTEXT, sizeof(m_szPassword) - 1, 0);
    ::SetWindowText(edit, m_szPassword);
    CheckDlgButton(IDC_TABLE_PASS_OVERRIDE, s_bOverride ? BST_CHECKED : BST_UNCHECKED);
    ::SetFocus(edit);
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
    // focus to its default control.
    return FALSE;
}

// The text passes through a larger local buffer, which is wiped before the dialog ends so that
// this copy does not stay on the stack.
void CDlgTablePass::OnOK() {
    s_bOverride = IsDlgButtonChecked(IDC_TABLE_PASS_OVERRIDE) == BST_CHECKED;
    char typed[64]{};
    GetDlgItemText(IDC_TABLE_PASS_EDIT, typed, sizeof(typed));
    platform::CopyGbk(m_szPassword, typed);
    platform::WipeSecret(typed, sizeof(typed));
    EndDialog(IDOK);
}

// The frame static lacks WS_VISIBLE and serves as a position: its rectangle is turned into client
// coordinates and drawn as a rounded outline. Filling it with the background brush leaves just the
// line to be seen.
void CDlgTablePass::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    const COLORREF background = CSkinResource::m_SkinResource.crBackground;
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &client, brush);
    RECT frame{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_TABLE_PASS_FRAME), &frame);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(172, 172, 184));
    auto oldPen = SelectObject(dc, pen);
    auto oldBrush = SelectObject(dc, brush);
    RoundRect(dc, frame.left, frame.top, frame.right, frame.bottom, 8, 8);
    // The old objects go back first, because a pen or brush still selected into a device context
    // must not be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(brush);
    EndPaint(m_hWnd, &paint);
}

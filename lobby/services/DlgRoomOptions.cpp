/*
 * Runs the settings dialog as a frame around a page bar: the dialog draws the background and owns
 * the buttons, while the bar switches between the pages. The pages are members of the dialog, and
 * the list and the bar hold plain pointers to them. Opening fills that list, builds the bar and
 * picks the start page; OK walks the same list and lets each created page save or refuse. The
 * start page has to be set before the dialog opens, because it is read once during initialisation.
 */
#include "lobby/services/DlgRoomOptions.h"

#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/dialogs/ShapedDialogFrame.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/WebAddress.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/sys/Process.h"
#include "platform/user/User.h"

namespace {

// The function-local static makes the registration run once, however many dialogs are constructed.
// The constructor calls it because the template has to be known before the window is created from
// its id.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgRoomOptions::kTemplateId;
        t.caption = "系统设置";
        t.style = WS_POPUP | WS_CLIPCHILDREN | DS_CENTER;
        t.cx = 285;
        t.cy = 213;
        const DWORD shown = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        t.controls = {
            {CDlgRoomOptions::kHelpId, "Button", "帮助", shown | BS_PUSHBUTTON, 86, 195, 40, 14},
            {IDOK, "Button", "修改", shown | BS_DEFPUSHBUTTON, 193, 195, 40, 14},
            {IDCANCEL, "Button", "关闭", shown | BS_PUSHBUTTON, 240, 195, 40, 14},
            {CDlgRoomOptions::kCloseId, "Button", "", shown | BS_PUSHBUTTON, 272, 3, 11, 11},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgRoomOptions::CDlgRoomOptions(CWnd* parent) : CDialog(kTemplateId, parent) {
    RegisterTemplate();
}

CDlgRoomOptions::~CDlgRoomOptions() = default;

// The skin, security and personal pages have no start command, so they cannot be reached through
// here.
CDlgOptionBase* CDlgRoomOptions::PageOfCommand(UINT command) {
    switch (command) {
    case IDM_OPTIONS_RULE:
        return &m_pageRule;
    case IDM_OPTIONS_MESSAGE:
        return &m_pageMessage;
    case IDM_OPTIONS_ROOM:
        return &m_pageRoom;
    case IDM_OPTIONS_LOBBY:
        return &m_pageLobby;
    default:
        return nullptr;
    }
}

BOOL CDlgRoomOptions::OnInitDialog() {
    CDialog::OnInitDialog();
    ShapeToBackground(*this, m_imgBack, g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS.BMP"));
    // The personal page's row opens the player's card; the skin and security pages are built and
    // given data but have no row.
    m_arrPages = {&m_pageRule, &m_pageMessage, &m_pageRoom, &m_pageLobby, &m_pageIndividual};
    m_btOK.SubclassDlgItem(IDOK, this);
    m_btCancel.SubclassDlgItem(IDCANCEL, this);
    m_btHelp.SubclassDlgItem(kHelpId, this);
    m_btClose.SubclassDlgItem(kCloseId, this);
    const UINT buttons[] = {IDOK, IDCANCEL, static_cast<UINT>(kHelpId), static_cast<UINT>(kCloseId)};
    ScaleControlsForDpi(this, buttons, 4, TRUE);
    m_btClose.SetButtonImage(g_GlobalSettings.GetSkinPath("\\COMMON\\BTN_DLG_CLOSE.BMP"), TRUE);
    RECT client{};
    GetClientRect(&client);
    // The page area and the bar window are set up before the first AddPage, and the start page is
    // chosen only when every page is listed.
    m_OptionsBar.SetPageArea(120, 30, client.right - 6, client.bottom - 42, this);
    const RECT bar{2, 26, 2 + COptionsBar::kBarWidth, 26 + COptionsBar::kBarHeight};
    m_OptionsBar.Create(this, bar, kBarId);
    for (CDlgOptionBase* page : m_arrPages) {
        m_OptionsBar.AddPage(page);
    }
    m_OptionsBar.ShowWindow(SW_SHOW);
    // An unknown start command gives null, and the bar may also refuse a page. In both cases the
    // page the bar already holds as current is selected again, so the dialog still opens on one.
    CDlgOptionBase* start = PageOfCommand(m_nStartPage);
    if (start == nullptr || !m_OptionsBar.SetCurrentPage(start)) {
        m_OptionsBar.SetCurrentPage(m_OptionsBar.GetCurrentPage());
    }
    return TRUE;
}

// A page that was not created is skipped. The first page that refuses to save is brought to the
// front and the dialog stays open; pages earlier in the list have already saved by then, and later
// ones have not been asked.
void CDlgRoomOptions::OnOK() {
    for (CDlgOptionBase* page : m_arrPages) {
        if (page->IsCreated() && !page->SaveOptions(1)) {
            m_OptionsBar.SetCurrentPage(page);
            return;
        }
    }
    CDialog::OnOK();
}

void CDlgRoomOptions::OpenHelp() {
    char url[260] = {};
    g_SettingsFiles.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "URL", "Corvane_Help",
                                  g_GlobalSettings.GetServicePage("/service/complain/").c_str());
    // Only a web page opens, and it is the one argument of the desktop's opener.
    if (IsWebAddress(url)) {
        ShellExecute(nullptr, "open", url, nullptr, nullptr, SW_SHOWMAXIMIZED);
    }
}

BOOL CDlgRoomOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == kHelpId) {
            OpenHelp();
            return TRUE;
        }
        if (LOWORD(wParam) == kCloseId) {
            OnCancel();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Reporting the background as erased stops the default fill, which would flash before OnPaint
// draws the frame.
BOOL CDlgRoomOptions::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgRoomOptions::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    PaintShapedFrame(*this, dc, m_imgBack, "系统设置");
    EndPaint(m_hWnd, &paint);
}

void CDlgRoomOptions::OnLButtonDown(UINT nFlags, CPoint point) {
    if (DragByTopStrip(*this, point)) {
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

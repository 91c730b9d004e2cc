/*
 * Builds the bar from a dialog template registered in code, sets its buttons in a row, paints a
 * background from three skin pictures and turns button presses into calls on the host. The
 * constructor registers the template, CreateBar makes the window, and OnInitDialog attaches the
 * button objects and names the pictures. From then on OnSize places the buttons and OnPaint draws
 * behind them. The pictures, tips, control ids, button objects, sizes and places are matched by
 * index alone, so a change to the bar's order has to be made in all of them.
 */
#include "lobby/services/DlgWebNaviage.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/sys/Profile.h"
#include "platform/user/User.h"

namespace {

constexpr int kTop = 5;
constexpr int kFirstLeft = 10;
constexpr int kGap = 16;

struct ButtonInfo {
    LPCSTR picture;
    LPCSTR tip;
};

// In the bar's order, as kButtonIds.
constexpr ButtonInfo kInfo[CDlgWebNaviage::kButtons] = {
    {"\\Orbel\\BTN_NAVIGATE_BACK.BMP", "后退"}, {"\\Orbel\\BTN_NAVIGATE_TOWARD.BMP", "前进"},
    {"\\Orbel\\BTN_NAVIGATE_STOP.BMP", "停止"}, {"\\Orbel\\BTN_NAVIGATE_RELOAD.BMP", "刷新"},
    {"\\Orbel\\BTN_NAVIGATE_BBS.BMP", "论坛"},  {"\\Orbel\\BTN_NAVIGATE_CONFRA.BMP", "社团"},
};

// The static's initialiser runs on the first call only, so further bars find the template already
// registered.
void RegisterTemplate() {
    static const bool registered = [] {
        constexpr DWORD kShown = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
        platform::DialogTemplate t;
        t.id = IDD_WEB_NAVIAGE;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 329;
        t.cy = 15;
        // These positions last only until OnSize moves the buttons to the ButtonPlaces row; it
        // leaves their sizes alone.
        t.controls = {
            {IDC_WEB_NAV_BACK, "Button", "", kShown, 7, 3, 12, 10},
            {IDC_WEB_NAV_FORWARD, "Button", "", kShown, 30, 3, 12, 10},
            {IDC_WEB_NAV_STOP, "Button", "", kShown, 53, 3, 12, 10},
            {IDC_WEB_NAV_RELOAD, "Button", "", kShown, 76, 3, 12, 10},
            {IDC_WEB_NAV_FORUM, "Button", "", kShown, 99, 3, 24, 10},
            {IDC_WEB_NAV_CLUB, "Button", "", kShown, 134, 3, 24, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

const std::array<UINT, CDlgWebNaviage::kButtons> CDlgWebNaviage::kButtonIds = {
    IDC_WEB_NAV_BACK,   IDC_WEB_NAV_FORWARD, IDC_WEB_NAV_STOP,
    IDC_WEB_NAV_RELOAD, IDC_WEB_NAV_FORUM,   IDC_WEB_NAV_CLUB};

CDlgWebNaviage::CDlgWebNaviage(CWnd* parent) : CDialog(IDD_WEB_NAVIAGE, parent) {
    RegisterTemplate();
}

CDlgWebNaviage::~CDlgWebNaviage() {
    // The window goes first, while the button and tool tip members attached to it still exist;
    // they are destroyed after this body.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CDlgWebNaviage::CreateBar(CWnd* parent) {
    if (!Create(IDD_WEB_NAVIAGE, parent)) {
        return FALSE;
    }
    // The template has no WS_VISIBLE, so the new window stays hidden until this call.
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDlgWebNaviage::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < kButtons; ++i) {
        m_Buttons[i].SubclassDlgItem(kButtonIds[i], this);
        m_Buttons[i].SetButtonImage(g_GlobalSettings.GetSkinPath(kInfo[i].picture), 0);
    }
    m_ImageLeft.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_NAVIGATE_LEFT.BMP"), TRUE);
    m_ImageRight.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_NAVIGATE_RIGHT.BMP"), TRUE);
    m_ImageMid.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_NAVIGATE_MID.BMP"), TRUE);
    m_ToolTip.Create(this);
    m_ToolTip.Activate(TRUE);
    // With no initial delay a tip appears as soon as the cursor rests on a button.
    m_ToolTip.SetDelayTime(TTDT_INITIAL, 0);
    // The club's tip first, then the others in the bar's order.
    for (int i : {5, 0, 1, 2, 3, 4}) {
        m_ToolTip.AddTool(&m_Buttons[i], kInfo[i].tip);
    }
    return TRUE;
}

BOOL CDlgWebNaviage::PreTranslateMessage(MSG* pMsg) {
    // The tip learns of mouse movement only from relayed messages. Messages can pass here before
    // OnInitDialog has created it, hence the test.
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        m_ToolTip.RelayEvent(pMsg);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// Only the widths matter. With every button 40 wide the lefts are 10, 66 and 122, since each step
// adds 40 + 16.
std::array<POINT, CDlgWebNaviage::kButtons>
CDlgWebNaviage::ButtonPlaces(const std::array<SIZE, kButtons>& sizes) {
    std::array<POINT, kButtons> places{};
    int x = kFirstLeft;
    for (int i = 0; i < kButtons; ++i) {
        places[i] = POINT{x, kTop};
        x += sizes[i].cx + kGap;
    }
    return places;
}

// For a client of 100 with ends of 20 and 10 and a middle of 30, the copies start at 20, 50 and
// 80, all below the limit of 90. A middle without width gives no copies, because the loop could
// not advance.
std::vector<int> CDlgWebNaviage::MiddleTiles(int clientWidth, int leftWidth, int middleWidth,
                                             int rightWidth) {
    std::vector<int> tiles;
    if (middleWidth <= 0) {
        return tiles;
    }
    for (int x = leftWidth; x < clientWidth - rightWidth; x += middleWidth) {
        tiles.push_back(x);
    }
    return tiles;
}

void CDlgWebNaviage::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive during creation, before OnInitDialog has attached the buttons; there is
    // nothing to move then.
    if (m_Buttons[0].GetSafeHwnd() == nullptr) {
        return;
    }
    std::array<SIZE, kButtons> sizes{};
    for (int i = 0; i < kButtons; ++i) {
        CRect rc;
        m_Buttons[i].GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, which does no harm here because only the
        // width and height are used.
        sizes[i] = SIZE{rc.Width(), rc.Height()};
    }
    const std::array<POINT, kButtons> places = ButtonPlaces(sizes);
    for (int i = 0; i < kButtons; ++i) {
        m_Buttons[i].SetWindowPos(nullptr, places[i].x, places[i].y, 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The right end and the number of middle copies depend on the width, so the whole bar is
    // redrawn.
    Invalidate(TRUE);
}

void CDlgWebNaviage::OnPaint() {
    PAINTSTRUCT paint{};
    CDC dc(BeginPaint(m_hWnd, &paint));
    // A skin without one of the three pictures leaves the whole background unpainted.
    if (!m_ImageLeft.IsNull() && !m_ImageMid.IsNull() && !m_ImageRight.IsNull()) {
        CRect client;
        GetClientRect(&client);
        m_ImageLeft.DrawImage(&dc, 0, 0);
        for (int x : MiddleTiles(client.Width(), m_ImageLeft.GetWidth(), m_ImageMid.GetWidth(),
                                 m_ImageRight.GetWidth())) {
            m_ImageMid.DrawImage(&dc, x, 0);
        }
        // Drawn last, over the part of the final middle copy that runs past the right end's left
        // edge.
        m_ImageRight.DrawImage(&dc, client.Width() - m_ImageRight.GetWidth(), 0);
    }
    // BeginPaint and EndPaint run even when nothing is drawn; otherwise the area would stay
    // invalid and WM_PAINT would keep coming.
    EndPaint(m_hWnd, &paint);
}

std::string CDlgWebNaviage::BrowserButtonUrl(LPCSTR key) {
    // No separator is added, so the data folder has to end with one.
    const std::string file = platform::FormatString("%sNavigationV2.ini", g_GlobalSettings.m_szDataFolder);
    char url[260]{};
    // A missing key gives an empty string, and a value longer than 259 characters is cut to fit.
    GetPrivateProfileString("Browser_Btn", key, "", url, sizeof(url), file.c_str());
    return url;
}

BOOL CDlgWebNaviage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (m_pHost == nullptr) {
        return CDialog::OnCommand(wParam, lParam);
    }
    switch (id) {
    case IDC_WEB_NAV_BACK:
        m_pHost->PlaceWebCommand(NavigationWebCommand::Back);
        return TRUE;
    case IDC_WEB_NAV_FORWARD:
        m_pHost->PlaceWebCommand(NavigationWebCommand::Forward);
        return TRUE;
    case IDC_WEB_NAV_STOP:
        m_pHost->PlaceWebCommand(NavigationWebCommand::Stop);
        return TRUE;
    case IDC_WEB_NAV_RELOAD:
        m_pHost->PlaceWebCommand(NavigationWebCommand::Refresh);
        return TRUE;
    case IDC_WEB_NAV_FORUM:
    case IDC_WEB_NAV_CLUB:
        // The address is a temporary that lives until this call returns, so a host that needs it
        // later has to copy it.
        m_pHost->NavigatePlaceWeb(BrowserButtonUrl(id == IDC_WEB_NAV_FORUM ? "BBS" : "Confra").c_str(), 0, 0);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

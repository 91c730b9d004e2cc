// The control bar's user area: the layout of its button row, its painting, the mouse over it, and
// the logged-on user it shows.
#include "lobby/bar/DlgControlBar.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/bar/ControlBarLayout.h"
#include "lobby/bar/ControlBarParts.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/room/DlgUserInfo.h"
#include "platform/base/Format.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiText.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

#include <cstring>

using namespace controlbar;

namespace {

// The row of seven buttons the layout spreads out.
constexpr int kRowButtons[] = {IDC_CB_WEB1, IDC_CB_WEB2,        IDC_CB_WEB3,      IDC_CB_WEB4,
                               IDC_CB_WEB5, IDC_CB_SWITCH_USER, IDC_CB_QUIT_LOBBY};

} // namespace

// ---- Layout and painting ----

void CDlgControlBar::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayoutButtons(cx);
}

// Spreads the button row over a bar cx wide. The lobby's quit button supplies the width and height
// for the whole row, and the view on show decides which formula gives the x positions.
void CDlgControlBar::LayoutButtons(int cx) {
    CWnd* quit = GetDlgItem(IDC_CB_QUIT_LOBBY);
    // The results of GetDlgItem further down are used unchecked, so a size message that arrives
    // before the controls exist must end here.
    if (quit == nullptr || m_Buttons[0].m_hWnd == nullptr) {
        return;
    }
    // No current view counts as the lobby. In a room the props button is shown and the lobby's
    // quit button hidden; in the lobby it is the other way round.
    const bool lobby = m_pCurrentView == nullptr || m_pCurrentView == m_pPlaceView.get();
    GetDlgItem(IDC_CB_SWITCH_USER)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_CB_PROPS)->ShowWindow(lobby ? SW_HIDE : SW_SHOW);
    quit->ShowWindow(lobby ? SW_SHOW : SW_HIDE);
    RECT rect{};
    // These are screen coordinates, but only their differences are used, so no conversion to the
    // bar's own is needed.
    quit->GetWindowRect(&rect);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // The room's quit button wears the lobby's quit picture: it stands in the row's line, at the top.
    const int quitRight = m_ptRoomQuit.x + w;
    auto place = [&](int index) {
        return lobby ? ControlBarButtonX(cx, w, index) : ControlBarRoomButtonX(cx, w, index, quitRight);
    };
    // The position in kRowButtons is the index handed to place(), so reordering that array moves
    // the buttons on screen.
    for (int i = 0; i < static_cast<int>(std::size(kRowButtons)); ++i) {
        GetDlgItem(kRowButtons[i])->SetWindowPos(nullptr, place(i), 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Index 6 is also the place of IDC_CB_QUIT_LOBBY in the row. The two can share it because only
    // one of them is shown at a time.
    GetDlgItem(IDC_CB_PROPS)->SetWindowPos(nullptr, place(6), 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    GetDlgItem(IDC_CB_QUIT_ROOM)
        ->SetWindowPos(nullptr, m_ptRoomQuit.x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

// TRUE tells Windows the background is dealt with. OnPaint copies a picture over the whole client
// area, so erasing first would only flicker.
BOOL CDlgControlBar::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// Draws everything into a memory bitmap as large as the client area and copies it to the screen in
// one step, so half-drawn states are not seen.
void CDlgControlBar::OnPaint() {
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP surface = CreateCompatibleBitmap(screen, client.right, client.bottom);
    const HGDIOBJ oldSurface = SelectObject(memory, surface);
    PaintUserArea(memory, client);
    BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back in before DeleteObject.
    SelectObject(memory, oldSurface);
    DeleteObject(surface);
    DeleteDC(memory);
    EndPaint(m_hWnd, &paint);
}

void CDlgControlBar::PaintUserArea(HDC dc, const RECT& client) {
    if (m_ImageLeft.IsNull() || m_ImageMid.IsNull()) {
        return;
    }
    CDC cdc(dc);
    m_ImageLeft.DrawImage(&cdc, 0, 0);
    // Tiles the middle picture from the left picture's edge to the right border. With a left
    // picture 300 wide, a tile of 10 and a client width of 325, tiles start at 300, 310 and 320.
    // The width test ends the loop for a tile of width 0, which would never advance x.
    for (int x = m_ImageLeft.GetWidth(); x < client.right && m_ImageMid.GetWidth() > 0;
         x += m_ImageMid.GetWidth()) {
        m_ImageMid.DrawImage(&cdc, x, 0);
    }
    // Logged out, the record still holds the last user until the next log-on fills it: not shown.
    if (m_bUserShown) {
        PaintLoggedOnUser(dc);
    }
    if (!m_ImageMission.IsNull()) {
        m_ImageMission.DrawImageTrans(&cdc, kKey, kMissionRect.left, kMissionRect.top, 70, 64, 0, 0, 0, 0);
    }
}

// Draws avatar, name, level and growth bar straight from g_GlobalSettings.m_LogonUser, so a
// changed record shows at the next repaint. The device context gets its first font back at the
// end.
void CDlgControlBar::PaintLoggedOnUser(HDC dc) {
    CDC cdc(dc);
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    if (user.dwUserID != 0 && g_pLogoResource != nullptr) {
        g_pLogoResource->DrawAvatar(dc, kAvatarRect.left, kAvatarRect.top, user.wFaceID);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // Made for this one paint while the mouse is over the name, and deleted below; m_hNameFont is
    // a member and is left alone.
    HFONT underlined = m_bUserNameHover ? MakeFont(13, true) : nullptr;
    HGDIOBJ oldFont = SelectObject(dc, underlined != nullptr ? underlined : m_hNameFont);
    RECT name = kNameArea;
    // The length is bounded by the array, as the account may fill it without a terminator.
    // DT_NOPREFIX keeps an ampersand in the name from becoming an underline.
    DrawText(dc, user.szAccount, static_cast<int>(strnlen(user.szAccount, sizeof(user.szAccount))), &name,
             DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, CSkinResource::m_HFont);
    RECT level = kLevelRect;
    const std::string levelText = platform::FormatString("%d级", user.cbGrowLevel);
    // Centred on its strip and not cut by it: the skin font may be taller than the strip.
    DrawText(dc, levelText.c_str(), -1, &level, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    if (!m_ImageGrow.IsNull()) {
        const int fill = GrowthBarFill(m_ImageGrow.GetWidth(), user.nBaseGrowValue, user.nUpgradeGrowValue);
        if (fill > 0) {
            m_ImageGrow.DrawImage(&cdc, kGrowRect.left, kGrowRect.top, fill, 0, 0, 0, fill, 0);
        }
        SelectObject(dc, m_hSmallFont);
        // The growth already gained in this level is the base minus what is still lacking: base
        // 1000 and 400 to go gives "600/1000". Widening before the subtraction keeps it from
        // overflowing an int.
        const long long done = static_cast<long long>(user.nBaseGrowValue) - user.nUpgradeGrowValue;
        const std::string growText = platform::FormatString("%lld/%d", done, user.nBaseGrowValue);
        RECT grow = kGrowRect;
        DrawText(dc, growText.c_str(), -1, &grow, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    // The original font must be back in place before the underlined one can be deleted.
    SelectObject(dc, oldFont);
    if (underlined != nullptr) {
        DeleteObject(underlined);
    }
}

// Colours the three user texts, the name white and the id with its label yellow; other controls
// get the dialog's default. The brush returned is a stock object, so nobody has to delete it.
HBRUSH CDlgControlBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const int id = pWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
    if (id == IDC_CB_USER_NAME || id == IDC_CB_USER_ID || id == IDC_CB_ID_LABEL) {
        // No brush: the bar's own picture shows under the text.
        SetBkMode(pDC->m_hDC, TRANSPARENT);
        SetTextColor(pDC->m_hDC, id == IDC_CB_USER_NAME ? RGB(255, 255, 255) : RGB(255, 252, 0));
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgControlBar::OnMouseMove(UINT nFlags, CPoint point) {
    // The hit test uses m_rcUserName, which SetLoggedOn fits to the text, while the repaint covers
    // all of kNameArea. Repainting only on a change spares a redraw for every mouse move.
    const int hover = Inside(m_rcUserName, point) ? 1 : 0;
    if (hover != m_bUserNameHover) {
        m_bUserNameHover = hover;
        InvalidateRect(&kNameArea, FALSE);
    }
    CDialog::OnMouseMove(nFlags, point);
}

BOOL CDlgControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // This message carries no mouse position, so it is read from the screen and converted to
    // client coordinates.
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(&at);
    const CPoint point(at.x, at.y);
    if (Inside(kAvatarRect, point) || Inside(kMissionRect, point) || Inside(kGrowRect, point)) {
        ::SetCursor(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_CB_HAND)));
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

// Sends a click to the area it fell in. A click on the name or avatar needs no log-on check here,
// as ShowMyInfo makes its own.
void CDlgControlBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (Inside(kAvatarRect, point) || Inside(m_rcUserName, point)) {
        ShowMyInfo();
    } else if (Inside(kMissionRect, point)) {
        ShowMissionTip(nullptr);
    } else if (Inside(kGrowRect, point)) {
        ShowGrowPage();
    }
    CDialog::OnLButtonUp(nFlags, point);
}

BOOL CDlgControlBar::PreTranslateMessage(MSG* pMsg) {
    // The tooltip learns of mouse movement through the messages relayed here, which is possible
    // only once its window exists.
    if (m_ToolTip.m_hWnd != nullptr) {
        m_ToolTip.RelayEvent(pMsg);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- The user ----

BOOL CDlgControlBar::SetLoggedOn(BOOL on) {
    CWnd* myInfo = GetDlgItem(IDC_CB_MY_INFO);
    // PaintUserArea reads this flag, so it is set before either branch asks for a repaint.
    m_bUserShown = on ? 1 : 0;
    if (!on) {
        if (myInfo != nullptr) {
            myInfo->ShowWindow(SW_HIDE);
        }
        if (m_pMyInfo && m_pMyInfo->GetSafeHwnd() != nullptr) {
            m_pMyInfo->DestroyWindow();
        }
        // The card goes with its copy of the user: the next one is made for the next user.
        m_pMyInfo.reset();
        SetDlgItemText(IDC_CB_USER_NAME, "");
        SetDlgItemText(IDC_CB_USER_ID, "");
        m_bUserNameHover = 0;
        // With the name's rectangle emptied and its tip removed, the area of the last user's name
        // no longer reacts.
        m_rcUserName = RECT{};
        m_ToolTip.DelTool(this, kTipName);
        Invalidate(TRUE);
        return TRUE;
    }
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    if (myInfo != nullptr) {
        myInfo->ShowWindow(SW_SHOW);
    }
    const std::string account(user.szAccount, strnlen(user.szAccount, sizeof(user.szAccount)));
    SetDlgItemText(IDC_CB_USER_NAME, account.c_str());
    HDC dc = ::GetDC(m_hWnd);
    // Measured in the font PaintLoggedOnUser normally draws with, so that the clickable width
    // matches the visible text.
    const HGDIOBJ old = SelectObject(dc, m_hNameFont);
    SIZE extent{};
    GetTextExtentPoint32(dc, account.c_str(), static_cast<int>(account.size()), &extent);
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    GetDlgItem(IDC_CB_USER_NAME)
        ->SetWindowPos(nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER);
    // A name within the limit gets a rectangle just as wide as its text: 60 pixels of text end at
    // kNameArea.left + 60. A wider one keeps the whole area, where the drawing shortens it with an
    // ellipsis.
    m_rcUserName = kNameArea;
    if (extent.cx <= kNameWidthLimit) {
        m_rcUserName.right = kNameArea.left + extent.cx;
    }
    // Logging on twice without logging off would otherwise add a second tool under the same id, so
    // the old one goes first.
    m_ToolTip.DelTool(this, kTipName);
    m_ToolTip.AddTool(this, kMyInfoTip, &m_rcUserName, kTipName);
    SetDlgItemText(IDC_CB_USER_ID, platform::FormatString("%d", static_cast<int>(user.dwUserID)).c_str());
    Invalidate(TRUE);
    if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
        props->SetLocalUser(user.dwUserID, account.c_str(), 0, 0, user.cbMember);
    }
    g_GlobalSettings.LoadUserCache();
    UpdateUserTips();
    return TRUE;
}

void CDlgControlBar::SetLoggedOn() {
    SetLoggedOn(TRUE);
}

// Repaints the left 280 pixels of the bar over its full height and rewrites the growth tip from
// the current user record.
BOOL CDlgControlBar::UpdateUserTips() {
    RECT left{0, 0, 280, 0};
    RECT client{};
    GetClientRect(&client);
    left.bottom = client.bottom;
    InvalidateRect(&left, TRUE);
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    m_ToolTip.UpdateTipText(
        platform::FormatString("总成长值:%d,升级还需要:%d", user.nGrowValue, user.nUpgradeGrowValue).c_str(),
        this, kTipGrow);
    return TRUE;
}

// Returns 1 when the card reports success, and 0 when nobody is logged on or the card refuses.
int CDlgControlBar::ShowMyInfo() {
    if (g_GlobalSettings.m_LogonUser.dwUserID == 0) {
        g_GlobalSettings.ShowSystemMessage(nullptr, "你还没有登录，请先登录游戏广场！", MB_ICONQUESTION);
        return 0;
    }
    // The card is made on first use and then kept until SetLoggedOn(FALSE) drops it.
    if (m_pMyInfo == nullptr) {
        m_pMyInfo = std::make_unique<CDlgUserInfo>(0, nullptr);
    }
    // With the place view current the card is given no room; otherwise it gets the current one.
    return m_pMyInfo->ShowOwnUser(this, m_pCurrentView != m_pPlaceView.get() ? GetCurrentRoom() : nullptr)
               ? 1
               : 0;
}

/*
 * Shows a mission text in a pop-up whose outline is cut from its skin picture. SetMission may come
 * before or after the window is made, because the record is kept in the object and OnPaint reads
 * it from there. Both buttons only hide the window, so it can be shown again without being made
 * again.
 */
#include "lobby/logon/DlgGetMission.h"

#include "lobby/core/bitmaps/BitmapRegion.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiText.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"
#include "platform/user/WindowShape.h"

#include <cstring>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr RECT kTextArea{23, 48, 180, 111};
constexpr LPCSTR kNoMission = "您目前没有可以接收的任务！";

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_GET_MISSION;
        t.caption = "任务提示"; // not drawn: the window has no caption bar
        t.style = WS_POPUP;
        t.exStyle = WS_EX_TOOLWINDOW;
        t.cx = 136;
        t.cy = 100;
        t.controls = {
            {IDOK, "Button", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 80, 36, 14},
            {IDCANCEL, "Button", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 72, 80, 36, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgGetMission::CDlgGetMission(CWnd* pParent) : CDialog(IDD_GET_MISSION, pParent) {
    RegisterTemplate();
}

CDlgGetMission::~CDlgGetMission() {
    // Destroyed here, while the buttons and the picture it uses still exist as members.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

int CDlgGetMission::DayKey(const SYSTEMTIME& time) {
    // 9 March 2024 gives 20240000 + 300 + 9 = 20240309, so later days have larger keys.
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

void CDlgGetMission::SetMission(const tagMissionTip* record) {
    if (record == nullptr) {
        return;
    }
    // The raw copy brings the kind; the text it brings may lack a final zero and is replaced by
    // the next step.
    std::memcpy(&m_Mission, record, sizeof(m_Mission));
    // The text is cut to end inside the record, at a whole character.
    platform::CopyGbk(m_Mission.szText,
                      std::string(record->szText, strnlen(record->szText, sizeof(record->szText))));
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

BOOL CDlgGetMission::OnInitDialog() {
    CDialog::OnInitDialog();
    // Set, not toggled: a window made again keeps the layered style either way.
    ModifyStyleEx(0, WS_EX_LAYERED);
    // A layered window is not displayed until its attributes are set, so this must follow the
    // style.
    SetLayeredWindowAttributes(m_hWnd, 0, MISSION_TIP_ALPHA, LWA_ALPHA);
    // Without the picture the window keeps the template's size and its rectangular shape.
    if (m_Background.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_GET_MISSION.BMP"))) {
        SetWindowPos(nullptr, 0, 0, m_Background.GetWidth(), m_Background.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Pixels of the key colour are left out of the region. The system owns the region
        // afterwards.
        SetWindowRgn(m_hWnd, CreateRegionFromBitmap(m_Background.GetBitmap(), kKey, 0), TRUE);
    }
    m_btAccept.SubclassDlgItem(IDOK, this);
    m_btClose.SubclassDlgItem(IDCANCEL, this);
    m_btAccept.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BTN_MISSION_REV.bmp"), 1);
    m_btClose.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BTN_MISSION_BACK.bmp"), 1);
    const UINT buttons[] = {IDOK, IDCANCEL};
    ScaleControlsForDpi(this, buttons, 2, FALSE);
    // The default text goes in only when no record with a text came before the window.
    if (m_Mission.szText[0] == '\0') {
        platform::CopyGbk(m_Mission.szText, kNoMission);
    }
    return 1;
}

void CDlgGetMission::OnPaint() {
    PAINTSTRUCT paint{};
    CDC dc(BeginPaint(m_hWnd, &paint));
    if (!m_Background.IsNull()) {
        m_Background.DrawImageTrans(&dc, kKey, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    if (m_Mission.szText[0] != '\0') {
        RECT area = kTextArea;
        const HGDIOBJ old = SelectObject(dc, CSkinResource::m_HFont);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawText(dc, m_Mission.szText, -1, &area, DT_WORDBREAK | DT_EXTERNALLEADING | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    EndPaint(m_hWnd, &paint);
}

BOOL CDlgGetMission::OnEraseBkgnd(CDC*) {
    // OnPaint draws the picture over the window, so erasing first would only flicker.
    return TRUE;
}

LRESULT CDlgGetMission::OnNcHitTest(CPoint point) {
    // Dragged from anywhere but the buttons, as if by a caption.
    const LRESULT hit = CDialog::OnNcHitTest(point);
    // The buttons are child windows with hit tests of their own, so HTCLIENT here means the bare
    // picture.
    return hit == HTCLIENT ? HTCAPTION : hit;
}

void CDlgGetMission::OnOK() {
    if (g_pControlBar != nullptr) {
        g_pControlBar->ShowMissionWeb();
    }
    // CDialog::OnOK is not called, since it would end the dialog; hiding keeps the window for the
    // next tip.
    ShowWindow(SW_HIDE);
}

void CDlgGetMission::OnCancel() {
    ShowWindow(SW_HIDE);
}

BEGIN_MESSAGE_MAP(CDlgGetMission, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

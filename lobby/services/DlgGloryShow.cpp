/*
 * Shows a small pop-up with a glory's title, progress bar, description and link. ShowGlory creates
 * the window if needed, passes the numbers to SetGlory, which combines them with names from the
 * service settings, and places the window on the screen. OnPaint then draws from the stored texts
 * and m_Glory without reading the settings again. Leaving the window only hides it, while a link
 * click destroys it; either way the single object from Instance stays and can show again.
 */
#include "lobby/services/DlgGloryShow.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kTitleColour = RGB(187, 115, 31);
constexpr int kBarX = 80, kBarY = 27;

// Registers once per process; the template must be known before ShowGlory calls Create.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_GLORY_SHOW;
        t.style = WS_POPUP;
        t.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        t.cx = 131;
        t.cy = 72;
        t.controls = {
            {IDC_GLORY_LINK, "Static", "点击查看荣誉信息", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 70, 58, 58, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// Reads one value into a buffer of the given size; a missing key comes back as the empty default.
std::string GloryValue(const std::string& section, LPCSTR key, DWORD size) {
    std::string value(size, '\0');
    g_GlobalSettings.ReadIniString(value.data(), size, INI_KIND_SERVICE, section.c_str(), key, "");
    // Cuts the string at the first null. Otherwise the unused rest of the buffer would remain part
    // of its length.
    value.resize(std::char_traits<char>::length(value.c_str()));
    return value;
}

void DrawLine(HDC dc, LPCSTR text, int left, int top, int right, int bottom) {
    RECT box{left, top, right, bottom};
    DrawText(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgGloryShow, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgGloryShow::CDlgGloryShow(CWnd* parent) : CDialog(IDD_GLORY_SHOW, parent) {
    RegisterTemplate();
}

CDlgGloryShow::~CDlgGloryShow() {
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

CDlgGloryShow& CDlgGloryShow::Instance() {
    // Constructed on the first call, without a window; ShowGlory creates that when it is first
    // needed.
    static CDlgGloryShow g_GloryShow;
    return g_GloryShow;
}

// Works with or without a window: the texts are kept in members, and a repaint is requested only
// if there is one to paint.
BOOL CDlgGloryShow::SetGlory(const tagGloryShowInfo& glory) {
    m_Glory = glory;
    // The id picks the settings section: id 3 reads from "Glory-3".
    const std::string section = platform::FormatString("Glory-%d", static_cast<int>(glory.dwGloryID));
    const std::string name = GloryValue(section, "Name", 32);
    platform::CopyGbk(m_szLinkUrl, GloryValue(section, "Url", 256));
    platform::CopyGbk(m_szTypeName, GloryValue(section, "TypeName", 32));
    const std::string description = GloryValue(section, "Desc", 64);
    const int level = static_cast<int>(glory.dwLevel);
    // Level 0 shows the bare name and no remaining points, matching the full bar that
    // ProgressWidth gives for it.
    if (level != 0) {
        platform::CopyGbk(m_szTitle, platform::FormatString("%d级%s", level, name.c_str()));
        platform::CopyGbk(m_szProgress,
                          platform::FormatString("升级剩余：%d 点", static_cast<int>(glory.dwPointsNeed)));
    } else {
        platform::CopyGbk(m_szTitle, name);
        platform::CopyGbk(m_szProgress, "升级剩余：无");
    }
    platform::CopyGbk(m_szDescription, platform::FormatString("荣誉说明：%s", description.c_str()));
    m_Link.SetUrl(m_szLinkUrl);
    if (GetSafeHwnd() != nullptr) {
        Invalidate(FALSE);
    }
    return TRUE;
}

// The filled width is the share of the step already earned: for an image 100 wide, a step of 200
// and 50 still needed, it is 100 * 150 / 200 = 75.
int CDlgGloryShow::ProgressWidth(int imageWidth, const tagGloryShowInfo& glory) {
    const auto level = static_cast<std::int32_t>(glory.dwLevel);
    const auto step = static_cast<std::int32_t>(glory.dwPointsStep);
    const auto needed = static_cast<std::int32_t>(glory.dwPointsNeed);
    // Also keeps the division below from dividing by zero.
    if (level == 0 || step == 0) {
        return imageWidth;
    }
    // The server's numbers may be anything: the product is taken in 64 bits and the bar kept
    // within the image.
    const std::int64_t width = std::int64_t{imageWidth} * (std::int64_t{step} - needed) / step;
    // Only the upper end is capped here: with -50 needed, 125 becomes 100. With 300 needed of 200
    // the result is -50, and DrawProgress then draws no filled part.
    return static_cast<int>(std::min<std::int64_t>(width, imageWidth));
}

BOOL CDlgGloryShow::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Link.SubclassDlgItem(IDC_GLORY_LINK, this);
    m_imgProgress.LoadImage(g_GlobalSettings.GetSkinPath("\\GRoom\\GLORY_UPGRADE.bmp"));
    m_imgProgressBack.LoadImage(g_GlobalSettings.GetSkinPath("\\GRoom\\GLORY_UPGRADE_BG.bmp"));
    m_imgBack.LoadImage(g_GlobalSettings.GetSkinPath("\\GRoom\\GLORY_BG.bmp"));
    if (!m_imgBack.IsNull()) {
        // The background decides the window's size, so this comes before the client area is read
        // for the region and the link. Without the image the template size stays.
        SetWindowPos(nullptr, 0, 0, m_imgBack.GetWidth(), m_imgBack.GetHeight(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The right and bottom edges of a region are exclusive, hence the + 1 below. The system owns
    // the region once it is set, so it is not deleted here.
    RECT client{};
    GetClientRect(&client);
    ::SetWindowRgn(m_hWnd, CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, 12, 12), FALSE);
    // Under the description, at the right.
    m_Link.SetWindowPos(nullptr, client.right - 112, client.bottom - 20, 100, 14,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    // Gives the newly attached control whatever address SetGlory last stored.
    m_Link.SetUrl(m_szLinkUrl);
    return TRUE;
}

// WM_MOUSELEAVE also comes when the pointer moves from the dialog onto its child link. Testing the
// position against the whole window keeps it open then, so the link can be clicked.
void CDlgGloryShow::HideIfMouseOut() {
    if (GetSafeHwnd() == nullptr || !IsWindowVisible()) {
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT window{};
    GetWindowRect(&window);
    if (!::PtInRect(&window, cursor)) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDlgGloryShow::IsVisible() {
    return GetSafeHwnd() != nullptr && IsWindowVisible();
}

void CDlgGloryShow::ShowGlory(const tagGloryShowInfo& glory, int right, int top) {
    // Created before anything is measured, since OnInitDialog sets the final size. If creation
    // fails, the stored glory is left as it was.
    if (GetSafeHwnd() == nullptr && !Create(IDD_GLORY_SHOW, nullptr)) {
        return;
    }
    SetGlory(glory);
    RECT window{};
    GetWindowRect(&window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Aligns the right edge to the given one but stays on the screen: at width 200 on a 1024
    // screen, right = 150 gives x = 0 and right = 1100 gives 824. The inner max keeps the upper
    // bound from falling below 0, which std::clamp doesn't allow.
    const int x = std::clamp(right - width, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int y = std::clamp(top, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate(FALSE);
}

void CDlgGloryShow::OnLinkClick(CSkinHyperLink*) {
    // Posted rather than called, so the window and its link are destroyed only after the click
    // handler has returned.
    PostMessage(WM_CLOSE);
}

void CDlgGloryShow::OnMouseMove(UINT nFlags, CPoint point) {
    // Leave tracking ends once WM_MOUSELEAVE is delivered, so each move asks for it again.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgGloryShow::OnClose() {
    // The object stays; the next hover makes the window again.
    DestroyWindow();
}

void CDlgGloryShow::OnMouseLeave() {
    HideIfMouseOut();
}

void CDlgGloryShow::DrawTexts(HDC dc) {
    // Converts 9 points to pixels: -12 at 96 dpi, -15 at 120. The negative sign asks for character
    // height rather than cell height.
    const int height = -9 * GetDeviceCaps(dc, LOGPIXELSY) / 72;
    HFONT regular = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "宋体");
    HFONT bold = CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "宋体");
    SetBkMode(dc, TRANSPARENT);
    // The font that was selected at first is kept, to be put back before the two created here are
    // deleted.
    const HGDIOBJ old = SelectObject(dc, bold);
    SetTextColor(dc, kTitleColour);
    DrawLine(dc, m_szTitle, 20, 8, 180, 23);
    SelectObject(dc, regular);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawLine(dc, m_szTypeName, 123, 8, 180, 23);
    DrawLine(dc, "升级进度：", 20, 26, 80, 41);
    DrawLine(dc, m_szProgress, 20, 46, 180, 61);
    DrawLine(dc, m_szDescription, 20, 66, 180, 81);
    SelectObject(dc, old);
    DeleteObject(regular);
    DeleteObject(bold);
}

void CDlgGloryShow::DrawProgress(CDC& dc) {
    // Both images are needed; with either missing the bar is left out and the texts still show.
    if (m_imgProgress.IsNull() || m_imgProgressBack.IsNull()) {
        return;
    }
    const int width = ProgressWidth(m_imgProgress.GetWidth(), m_Glory);
    m_imgProgressBack.DrawImageTrans(&dc, kKey, kBarX, kBarY, m_imgProgressBack.GetWidth(),
                                     m_imgProgressBack.GetHeight(), 0, 0, m_imgProgressBack.GetWidth(),
                                     m_imgProgressBack.GetHeight());
    // Source and target widths are equal, so the filled image is cropped from the right, not
    // squeezed. Zero or negative widths leave just the bar's background.
    if (width > 0) {
        m_imgProgress.DrawImageTrans(&dc, kKey, kBarX, kBarY, width, m_imgProgress.GetHeight(), 0, 0, width,
                                     m_imgProgress.GetHeight());
    }
}

void CDlgGloryShow::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(m_hWnd, &paint);
    CDC dc(screen);
    if (!m_imgBack.IsNull()) {
        m_imgBack.DrawImage(&dc, 0, 0);
    }
    // Drawn after the background image, which would otherwise cover the texts.
    DrawTexts(screen);
    DrawProgress(dc);
    // EndPaint releases the device context, so the wrapper must let go of it first.
    dc.Detach();
    EndPaint(m_hWnd, &paint);
}

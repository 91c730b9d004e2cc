/*
 * Builds a borderless pop-up that paints one skin picture at its top left corner and destroys its
 * own window at a left click or on losing the focus, leaving the object itself to its owner.
 */
#include "lobby/room/DlgHelpImage.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

namespace {

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_HELP_IMAGE;
        t.style = WS_POPUP;
        t.cx = 100;
        t.cy = 110;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgHelpImage, CDialog)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CDlgHelpImage::CDlgHelpImage(CWnd* parent) : CDialog(IDD_HELP_IMAGE, parent) {
    RegisterTemplate();
    m_Image.SetLoadInfo(g_GlobalSettings.GetSkinPath("\\GRoom\\HELP_IMAGE.BMP"), TRUE);
}

// BeginPaint runs even without a picture, because it clears the update region; otherwise Windows
// would keep sending WM_PAINT.
void CDlgHelpImage::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!m_Image.IsNull()) {
        CDC target(dc);
        m_Image.DrawImage(&target, 0, 0);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CDlgHelpImage::OnLButtonUp(UINT, CPoint) {
    DestroyWindow();
}

// The base handler runs first, while the window still exists.
void CDlgHelpImage::OnKillFocus(CWnd* pNewWnd) {
    CDialog::OnKillFocus(pNewWnd);
    DestroyWindow();
}

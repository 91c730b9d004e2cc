/*
 * Gives the props client's panel a child window whose outline follows its size: each resize cuts
 * the rounded corners anew and then places the panel over the whole client area.
 */
#include "lobby/services/DlgPropContainer.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/WindowShape.h"

namespace {

constexpr int kCorner = 7;

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_PROP_CONTAINER;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.fontFace = "MS Shell Dlg";
        t.fontPoints = 8;
        t.cx = 306;
        t.cy = 35;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgPropContainer::CDlgPropContainer(CWnd* parent) : CDialog(IDD_PROP_CONTAINER, parent) {
    RegisterTemplate();
}

BOOL CDlgPropContainer::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// The region belongs to the system once SetWindowRgn has taken it, so it is not deleted here. With
// no props client only the window's shape changes.
void CDlgPropContainer::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    ::SetWindowRgn(m_hWnd, CreateRoundRectRgn(0, 0, cx, cy, kCorner, kCorner), TRUE);
    if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
        const RECT panel{0, 0, cx, cy};
        props->PlacePanel(&panel);
    }
}

BEGIN_MESSAGE_MAP(CDlgPropContainer, CDialog)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CDlgPropContainer, CDialog)

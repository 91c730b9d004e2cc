/*
 * Moves and resizes a dialog's controls when CDpiScale says that the resolution calls for it. The
 * plain entry points measure the screen and pass the value to the "At" variants, which walk all
 * children or a list of ids. Both use ScaleChild, which starts from the present rectangle, so a
 * second run would scale the result of the first.
 */
#include "lobby/core/dialogs/DialogDpi.h"

#include "lobby/core/dialogs/DpiScale.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Wnd.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/User.h"

namespace {

int ScreenDotsPerInch(CWnd* dialog) {
    HDC dc = GetDC(dialog->GetSafeHwnd());
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(dialog->GetSafeHwnd(), dc);
    return dpi;
}

void SetSkinFont(HWND window) {
    // The font handle is read only after this call, which loads the skin's resources.
    CSkinResource::LoadSkinResource();
    SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResource::m_HFont), FALSE);
}

void ScaleChild(CWnd* dialog, HWND child, int dotsPerInch, bool scaleSize) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
    // coordinates.
    dialog->ScreenToClient(&rect);
    const RECT scaled = CDpiScale::Scale(rect, dotsPerInch, scaleSize);
    MoveWindow(child, scaled.left, scaled.top, scaled.right - scaled.left, scaled.bottom - scaled.top, FALSE);
}

} // namespace

void ScaleChildrenForDpiAt(CWnd* dialog, int dotsPerInch) {
    if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr || !CDpiScale::Applies(dotsPerInch)) {
        return;
    }
    for (HWND child = GetWindow(dialog->GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ScaleChild(dialog, child, dotsPerInch, true);
        SetSkinFont(child);
    }
}

void ScaleControlsForDpiAt(CWnd* dialog, const UINT* ids, int count, BOOL scaleSize, int dotsPerInch) {
    if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr || ids == nullptr ||
        !CDpiScale::Applies(dotsPerInch)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // An id without a control in this dialog is skipped.
        if (HWND child = GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(ids[i]))) {
            ScaleChild(dialog, child, dotsPerInch, scaleSize != FALSE);
        }
    }
    // The font message goes to the dialog window itself here, not to the listed controls.
    SetSkinFont(dialog->GetSafeHwnd());
}

void ScaleChildrenForDpi(CWnd* dialog) {
    // The handle is checked before the screen is measured, as the "At" variant's own check would
    // come too late for that.
    if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr) {
        ScaleChildrenForDpiAt(dialog, ScreenDotsPerInch(dialog));
    }
}

void ScaleControlsForDpi(CWnd* dialog, const UINT* ids, int count, BOOL scaleSize) {
    if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr) {
        ScaleControlsForDpiAt(dialog, ids, count, scaleSize, ScreenDotsPerInch(dialog));
    }
}

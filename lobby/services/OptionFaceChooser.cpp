/*
 * Joins a face picture, its button and an avatar picker on an option page. Bind comes first: it
 * registers the drawn button bitmap and attaches both controls. The picker's choice arrives as a
 * window message, which OnMessage puts on the picture, and GetFace reads it back from there.
 */
#include "lobby/services/OptionFaceChooser.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/User.h"

#include <cstdlib>
#include <mutex>

namespace {

constexpr int kSide = 20; // one state picture; four side by side

// A head and shoulders on the options' blue, lighter when the pointer is over it, darker when
// pressed, grey when disabled.
COLORREF FacePixel(int x, int y) {
    // x runs across all four pictures: x = 47 is state 2, column 7.
    const int state = x / kSide;
    const int px = x % kSide;
    const COLORREF backs[] = {RGB(98, 150, 196), RGB(128, 178, 222), RGB(62, 108, 156), RGB(170, 170, 170)};
    if (px == 0 || y == 0 || px == kSide - 1 || y == kSide - 1) {
        return state == 3 ? RGB(130, 130, 130) : RGB(40, 80, 130);
    }
    const int dx = px - kSide / 2, headY = y - 7, bodyY = y - 19;
    // Two discs make the figure: the head around (10, 7) and the shoulders around (10, 19), on the
    // bottom edge, so only their upper half shows.
    const bool head = dx * dx + headY * headY <= 12;
    const bool body = dx * dx + bodyY * bodyY <= 40 && y >= 12;
    if (head || body) {
        return state == 3 ? RGB(220, 220, 220) : RGB(255, 255, 255);
    }
    return backs[state];
}

void RegisterFaceButtonBitmap() {
    // More than one page can bind a chooser, but the bitmap is registered once for the process.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::gdi::ResourceStore::Instance().AddPixels(nullptr, MAKEINTRESOURCE(IDB_OPTION_FACE_BUTTON),
                                                           kSide * CCoolButtonEx::kStateCount, kSide,
                                                           FacePixel);
    });
}

} // namespace

void COptionFaceChooser::Bind(CWnd& page, int face) {
    RegisterFaceButtonBitmap();
    m_Face.SubclassDlgItem(kFace, &page);
    m_Face.SetLogo(face);
    m_Button.SubclassDlgItem(kFaceButton, &page);
    m_Button.SetButtonImage(IDB_OPTION_FACE_BUTTON, AfxGetInstanceHandle(), TRUE);
}

void COptionFaceChooser::ShowPicker() {
    // Before Bind the button has no window, so there is no place to put the picker.
    if (m_Button.GetSafeHwnd() == nullptr) {
        return;
    }
    RECT button{};
    m_Button.GetWindowRect(&button);
    m_Picker.ShowLeftOf(m_Button.GetParent(), button);
}

BOOL COptionFaceChooser::OnMessage(UINT message, WPARAM wParam) {
    if (message != WM_LOGO_SELECTED) {
        return FALSE;
    }
    m_Face.SetLogo(static_cast<int>(wParam));
    return TRUE;
}

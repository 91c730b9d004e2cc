#include "platform/mfc/ControlState.h"

#include "platform/mfc/ButtonControl.h"
#include "platform/mfc/ComboBoxControl.h"
#include "platform/mfc/EditControl.h"
#include "platform/mfc/StaticControl.h"
#include "platform/user/User.h"

#include <mutex>

namespace platform {

void NotifyParent(HWND control, UINT code) {
    const HWND parent = ::GetParent(control);
    if (parent != nullptr) {
        ::SendMessage(parent, WM_COMMAND, MAKELONG(static_cast<UINT>(::GetDlgCtrlID(control)), code),
                      reinterpret_cast<LPARAM>(control));
    }
}

void EnsureControlClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        const struct {
            const char* name;
            WNDPROC proc;
        } classes[] = {{"Button", &ButtonWindowProc},
                       {"ComboBox", &ComboBoxWindowProc},
                       {"Edit", &EditWindowProc},
                       {"Static", &StaticWindowProc}};
        for (const auto& c : classes) {
            WNDCLASS wc{};
            wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
            wc.lpfnWndProc = c.proc;
            wc.lpszClassName = c.name;
            ::RegisterClass(&wc);
        }
    });
}

} // namespace platform

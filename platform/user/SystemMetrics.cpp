/*
 * Answers window-metric queries from one switch: screen-dependent values are computed from the
 * presenter's current screen on each call, the rest are fixed pixel sizes. Nothing is cached, so a
 * changed screen size shows in the next call.
 */
#include "platform/user/SystemMetrics.h"

#include "platform/user/Presenter.h"

int GetSystemMetrics(int index) {
    const platform::user::ScreenInfo screen = platform::user::Screen();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.height;
    case SM_CYFULLSCREEN:
        // The full screen height less the 19 pixels that SM_CYCAPTION reports: 768 gives 749.
        return screen.height - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
    case SM_CYMENU:
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 19;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CMONITORS:
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXMAXTRACK:
        return screen.width + 12;
    case SM_CYMAXTRACK:
        return screen.height + 12;
    case SM_CXMAXIMIZED:
        // The screen plus a 4 pixel frame (SM_CXFRAME) on both sides: 1366 gives 1374.
        return screen.width + 8;
    case SM_CYMAXIMIZED:
        return screen.height + 8;
    // An index without a case gives 0, SM_SWAPBUTTON among them.
    default:
        return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, PVOID data, UINT) {
    // Other actions and a null `data` give FALSE with nothing written; the two unnamed parameters
    // are ignored.
    if (action == SPI_GETWORKAREA && data != nullptr) {
        const platform::user::ScreenInfo screen = platform::user::Screen();
        *static_cast<RECT*>(data) = RECT{0, 0, screen.width, screen.height};
        return TRUE;
    }
    return FALSE;
}

UINT GetDoubleClickTime() {
    return 500;
}

#include "platform/user/Frame.h"

#include "platform/user/Styles.h"

namespace platform::user {

RECT FrameInsets(DWORD style, DWORD exStyle) {
    int edge = 0;
    if ((style & WS_THICKFRAME) != 0) {
        edge = 4;
    } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
        edge = 3;
    } else if ((style & WS_BORDER) != 0) {
        edge = 1;
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        edge += 2;
    } else if ((exStyle & WS_EX_STATICEDGE) != 0) {
        edge += 1;
    }
    int caption = 0;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        caption = (exStyle & WS_EX_TOOLWINDOW) != 0 ? 15 : 19;
    }
    return RECT{edge, edge + caption, edge, edge};
}

} // namespace platform::user

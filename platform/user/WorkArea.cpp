#include "platform/user/WorkArea.h"

#include "platform/user/SystemMetrics.h"

#include <algorithm>

namespace platform::user {

RECT KeptInWorkArea(const RECT& window) {
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    // Past the right or bottom edge it moves back; the left and top edges win over those.
    const LONG left = std::max(area.left, std::min(window.left, area.right - width));
    const LONG top = std::max(area.top, std::min(window.top, area.bottom - height));
    return RECT{left, top, left + width, top + height};
}

} // namespace platform::user

/*
 * Describes a pen as a LOGPEN: a null buffer asks for the size, a buffer too small gets 0.
 */
#include "platform/gdi/Pen.h"

#include <cstring>

namespace platform::gdi {

int Pen::Describe(int size, void* buffer) const {
    if (buffer == nullptr) {
        return sizeof(LOGPEN);
    }
    if (size < static_cast<int>(sizeof(LOGPEN))) {
        return 0;
    }
    LOGPEN lp{static_cast<UINT>(style), POINT{width, 0}, color};
    std::memcpy(buffer, &lp, sizeof lp);
    return sizeof lp;
}

} // namespace platform::gdi

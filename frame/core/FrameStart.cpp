/*
 * One process-wide set of start values, built on the first call and shared by reference.
 */
#include "frame/core/FrameStart.h"

namespace frame {

FrameStartValues& StartValues() {
    static FrameStartValues values;
    return values;
}

} // namespace frame

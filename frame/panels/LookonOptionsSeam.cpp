/*
 * Returns FALSE at once and leaves the caller's `chosen` unwritten.
 */
#include "frame/panels/LookonOptionsSeam.h"

namespace frame {

BOOL RunLookonOptions(HWND, BOOL, DWORD, DWORD*) {
    return FALSE;
}

} // namespace frame

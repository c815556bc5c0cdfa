/*
 * Holds one value for the whole process; callers get the default until it is set.
 */
#include "base/ScreenResolution.h"

namespace base {
namespace {

int screenPixelsPerInch = DefaultPixelsPerInch;

} // namespace

int ScreenPixelsPerInch() {
    return screenPixelsPerInch;
}

void SetScreenPixelsPerInch(int ppi) {
    screenPixelsPerInch = ppi > 0 ? ppi : DefaultPixelsPerInch;
}

} // namespace base

/*
 * Multiplies in double, so the product of two ints cannot overflow.
 */
#include "base/MulDiv.h"

#include <cmath>

namespace base {

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const double exact = double(a) * double(b) / double(c);
    return int(std::lround(exact));
}

} // namespace base

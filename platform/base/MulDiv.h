#pragma once

namespace base {

// Rounded a * b / c, halves away from zero, as the classic MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c);

} // namespace base

#include "gdi/Surface.h"

#include <algorithm>

namespace gdi {

Surface::Surface(int width, int height, COLORREF fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), ToPixel(fill)) {}

} // namespace gdi

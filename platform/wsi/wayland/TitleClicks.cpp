#include "wsi/wayland/TitleClicks.h"

#include <cmath>

namespace wsi {

bool TitleClicks::Press(std::uint32_t time, double x, double y) {
    // The clock wraps after 49 days; the unsigned difference is right across the wrap.
    const bool second = first_ && time - first_->Time <= DoubleClickTime &&
                        std::abs(x - first_->X) <= DoubleClickDistance &&
                        std::abs(y - first_->Y) <= DoubleClickDistance;
    first_ = second ? std::nullopt : std::optional<Earlier>({time, x, y});
    return second;
}

} // namespace wsi

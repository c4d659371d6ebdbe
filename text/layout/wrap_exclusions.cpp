#include "text/layout/wrap_exclusions.h"

#include <cmath>

namespace idml::proxy {

void WrapExclusions::add(const Rect& rect) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height))
        return;
    if (!(rect.width > 0) || !(rect.height > 0)) return;
    rects.push_back(rect);
}

}  // namespace idml::proxy

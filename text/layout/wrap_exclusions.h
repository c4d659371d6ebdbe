#pragma once
// The rectangles the composer keeps text out of in the area being composed, gathered from the
// text-wrap obstacles that reach it.

#include <vector>

#include "idml/model/item_geometry.h"

namespace idml::proxy {

struct WrapExclusions {
    std::vector<Rect> rects;

    // Only rectangles with positive, finite size and a finite position are kept.
    void add(const Rect& rect);
};

}  // namespace idml::proxy

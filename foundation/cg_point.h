#pragma once
// The shim's point type, two doubles; `ns::Any` converts it to and from a two-number array.

struct CGPoint {
    double x = 0.0;
    double y = 0.0;
};

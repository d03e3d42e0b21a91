/*
 * Measures how far a point lies from the edge of a rounded rectangle.
 */
#include "art/shapes.hpp"

#include <algorithm>
#include <cmath>

namespace stormrend_oathfall_pc::demo {

// Measures to a core shrunk by the radius, then subtracts the radius. A 10 by 10 box with radius 2
// gives -5 at its centre.
float rounded_box(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace stormrend_oathfall_pc::demo

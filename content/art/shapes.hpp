// Shape helpers for the procedural pieces: rounded boxes with an outline and a bevel.
#pragma once

#include "common/paint.hpp"

namespace stormrend_oathfall_pc::demo {

// Signed distance to a rounded rectangle (negative inside).
float rounded_box(float x, float y, float x0, float y0, float x1, float y1, float radius);

struct BevelStyle {
    Ramp fill = kRampBronze;
    float fill_top = 0.9f, fill_bottom = 0.3f;
    std::uint8_t outline = kInk;
    std::uint8_t light = kBronze2;
    std::uint8_t dark = kBronze0;
    float grain = 0.25f;      // fbm texture strength on the fill
    std::uint32_t seed = 1;
};

// Shades a point of a shape given its distance function: outline, light top-left edge,
// dark bottom-right edge, textured fill. Returns none outside.
template <typename Distance>
Paint bevel(const Distance& d, float x, float y, float y0, float y1, const BevelStyle& st) {
    const float here = d(x, y);
    if (here > 0) return Paint::none();
    if (here > -1) return Paint::solid(st.outline);
    if (d(x - 1.1f, y - 1.1f) > -1) return Paint::solid(st.light);
    if (d(x + 1.1f, y + 1.1f) > -1) return Paint::solid(st.dark);
    const float v = clamp01((y - y0) / (y1 - y0));
    const float t = st.fill_top + (st.fill_bottom - st.fill_top) * v + (fbm(x * 0.35f, y * 0.9f, st.seed, 3) - 0.5f) * st.grain;
    return Paint::along(st.fill, clamp01(t));
}

}  // namespace stormrend_oathfall_pc::demo

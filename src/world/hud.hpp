// The heads-up display: the frame with the weapon icon, the health and magic bars, the orb
// counter, and the bottom strip with the soft-key labels and the hit counter.
#pragma once

#include <cstdint>

#include "assets/font.hpp"
#include "assets/resources.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

struct HudValues {
    std::int32_t health = 0;
    std::int32_t health_max = 0;
    std::int32_t magic = 0;
    std::int32_t magic_max = 0;
    std::int32_t orbs = 0;
    std::int32_t hits = 0;
    std::int32_t weapon = 0;
};

void draw_hud(const Graphics& g, Framebuffer& fb, Resources& resources, const Font& font, const HudValues& values);

}  // namespace stormrend_oathfall_pc

// Output scaling filters: exact integer enlargement and bilinear resampling.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

// k must be at least 1; k = 0 is refused with "scale factor must be >= 1", and a result of
// more than 2^30 pixels (or a side past 32 bits) with "scaled frame too large: <w>x<h>".
std::expected<Framebuffer, std::string> scale_nearest(const Framebuffer& source, std::uint32_t k);
Framebuffer scale_bilinear(const Framebuffer& source, std::uint32_t width, std::uint32_t height);

}  // namespace stormrend_oathfall_pc

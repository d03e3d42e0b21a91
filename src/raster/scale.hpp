// Output scaling filters: exact integer enlargement and bilinear resampling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

// k must be at least 1; k = 0 is refused with "scale factor must be >= 1", and a result of
// more than 2^30 pixels (or a side past 32 bits) with "scaled frame too large: <w>x<h>".
[[nodiscard]] Result<Framebuffer> scale_nearest(const Framebuffer& source, std::uint32_t k);
Framebuffer scale_bilinear(const Framebuffer& source, std::uint32_t width, std::uint32_t height);

// Rows of pixels inside a larger buffer (a window surface, say): `stride` pixels from the start
// of one row to the start of the next.
struct PixelRows {
    Pixel* pixels = nullptr;
    std::size_t stride = 0;
};

// The same results written straight into rows the caller owns, every pixel ANDed with `mask`
// (0x00FFFFFF drops alpha for a window surface). The rows must hold the whole result:
// width x height pixels for the bilinear filter, k times the source's size for the enlargement.
void scale_bilinear_into(const Framebuffer& source, std::uint32_t width, std::uint32_t height, PixelRows out,
                         Pixel mask = 0xFFFFFFFFu);
void scale_nearest_into(const Framebuffer& source, std::uint32_t k, PixelRows out, Pixel mask = 0xFFFFFFFFu);

// The bilinear filter runs the widest code path the processor has (assets/code_paths.hpp);
// a large picture is shared between threads (raster/band_workers.hpp). Neither changes a pixel.

}  // namespace stormrend_oathfall_pc

// PNG writers for fixtures and demo art: 8-bit palette (with tRNS) and 8-bit RGBA, both
// compressed with real deflate so that readers meet the block types found in the wild.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc::authoring {

// Scanline filter of every row; `cycle` uses None, Sub, Up, Average, Paeth on rows 0, 1, 2, ...
enum class PngRowFilter { none, sub, up, average, paeth, cycle };

struct PngWriteOptions {
    PngRowFilter filter = PngRowFilter::cycle;
    int level = 9;  // zlib compression level, 0 (stored) to 9
};

// Colour type 3. indices: width*height palette indexes; palette_rgb: RGB triples (1 to 256);
// trns: alpha per palette index (may be empty, then no tRNS chunk is written).
// Throws std::invalid_argument on sizes that do not match.
Bytes write_png_palette(std::uint32_t width, std::uint32_t height, ByteView indices, ByteView palette_rgb,
                        ByteView trns = {}, PngWriteOptions options = {});

// Colour type 6. rgba: width*height*4 bytes, red, green, blue, alpha.
Bytes write_png_rgba(std::uint32_t width, std::uint32_t height, ByteView rgba, PngWriteOptions options = {});

// Colour type 6 from 0xAARRGGBB pixels.
Bytes write_png_argb(std::uint32_t width, std::uint32_t height, std::span<const std::uint32_t> pixels,
                     PngWriteOptions options = {});

// One chunk: length, type, data, CRC. Handy for fixtures that need odd chunk layouts.
void append_png_chunk(Bytes& out, const char (&type)[5], ByteView data);

}  // namespace stormrend_oathfall_pc::authoring

// PNG reader (8-bit palette and 8-bit RGBA, non-interlaced) and RGBA writer.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// Shown as "PNG error: <message>".
struct PngError {
    std::string message;
    std::string display() const;
    bool operator==(const PngError&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PngError& error);

struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row-major
};

std::expected<DecodedPng, PngError> decode_png(ByteView bytes);

// Offset of the PLTE chunk's data within bytes and its length; not checked to lie inside.
std::optional<std::pair<std::size_t, std::size_t>> png_plte(ByteView bytes);

// A complete PNG (colour type 6, stored deflate blocks). rgba must hold width*height*4 bytes.
Bytes encode_png_rgba(std::uint32_t width, std::uint32_t height, ByteView rgba);

// CRC-32 of the PNG specification (reflected, initial all ones, final complement).
std::uint32_t crc32(ByteView bytes, std::uint32_t crc = 0);
// Adler-32 (modulus 65521, start value 1).
std::uint32_t adler32(ByteView bytes, std::uint32_t adler = 1);

}  // namespace stormrend_oathfall_pc

// PNG reader (8-bit palette and 8-bit RGBA, non-interlaced) and RGBA writer.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assets/inflate.hpp"
#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row-major
};

[[nodiscard]] Result<DecodedPng> decode_png(ByteView bytes);

// Decodes image after image with the same buffers: the decompressor's tables and window, the
// row buffers and the room for IDAT data split over several chunks are allocated once.
class PngDecoder {
public:
    // Exactly as decode_png.
    [[nodiscard]] Result<DecodedPng> decode(ByteView bytes);
    // The same into `image`, whose pixel buffer is reused when it is large enough. After a
    // failure the image holds nothing of use.
    [[nodiscard]] Result<void> decode_into(ByteView bytes, DecodedPng& image);

private:
    Inflater inflater_;
    std::vector<ByteView> idat_parts_;
    Bytes compressed_;
    Bytes rows_;
};

// Offset of the PLTE chunk's data within bytes and its length; not checked to lie inside.
std::optional<std::pair<std::size_t, std::size_t>> png_plte(ByteView bytes);

// How encode_png_rgba packs the rows: unfiltered in stored deflate blocks (fast, and large), or
// each row with the filter that suits it and then compressed (zlib_compress).
enum class PngPacking { Stored, Compressed };

// A complete PNG (colour type 6). rgba must hold width*height*4 bytes.
Bytes encode_png_rgba(std::uint32_t width, std::uint32_t height, ByteView rgba,
                      PngPacking packing = PngPacking::Stored);

// CRC-32 of the PNG specification (reflected, initial all ones, final complement).
std::uint32_t crc32(ByteView bytes, std::uint32_t crc = 0);
// Adler-32 (modulus 65521, start value 1).
std::uint32_t adler32(ByteView bytes, std::uint32_t adler = 1);

}  // namespace stormrend_oathfall_pc

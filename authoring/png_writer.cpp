/*
 * Encodes pixel arrays as PNG files held in memory. The palette and RGBA writers check their input
 * sizes, filter the rows, compress the result as one zlib stream and wrap it in chunks; the ARGB
 * writer reorders its pixels and joins the RGBA path. The size checks have to come first, because
 * filter_rows walks the input by width and height without looking at its length.
 */
#include "png_writer.hpp"

#include <cstdlib>
#include <stdexcept>

#include <zlib.h>

#include "pack_writer.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc::authoring {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Returns whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. Ties go to
// a, then b; a decoder breaks them the same way, so the order of these tests matters. For 10, 20,
// 15 the estimate is 15, the distances are 5, 5, 0, and c wins.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

// Filters every row of the raw image (bpp bytes per pixel) as the options ask.
Bytes filter_rows(std::uint32_t width, std::uint32_t height, std::size_t bpp, ByteView raw, PngRowFilter filter) {
    const std::size_t stride = static_cast<std::size_t>(width) * bpp;
    Bytes out;
    // Each row grows by one byte, its filter type.
    out.reserve((stride + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + y * stride;
        const std::uint8_t* up = y ? row - stride : nullptr;
        // The enumerators none to paeth have the values 0 to 4, which are PNG's filter type
        // numbers. Reordering them would write the wrong types.
        const int type = filter == PngRowFilter::cycle ? static_cast<int>(y % 5) : static_cast<int>(filter);
        out.push_back(static_cast<std::uint8_t>(type));
        for (std::size_t x = 0; x < stride; ++x) {
            // Neighbours are read from the unfiltered image, which is what a decoder has rebuilt
            // by this point. Going back bpp bytes reaches the same channel of the pixel to the
            // left; positions outside the image count as 0.
            const int a = x >= bpp ? row[x - bpp] : 0;
            const int b = up ? up[x] : 0;
            const int c = (up && x >= bpp) ? up[x - bpp] : 0;
            int predictor = 0;
            switch (type) {
            case 1: predictor = a; break;
            case 2: predictor = b; break;
            // The sum is an int, so 200 and 100 average to 150 without wrapping at 256.
            case 3: predictor = (a + b) / 2; break;
            case 4: predictor = paeth(a, b, c); break;
            default: break;
            }
            // The difference wraps modulo 256: 5 - 10 is stored as 251, and a reader adding 10
            // gets 5 back.
            out.push_back(static_cast<std::uint8_t>(row[x] - predictor));
        }
    }
    return out;
}

Bytes zlib_compress(ByteView data, int level) {
    // compressBound gives the worst-case size. compress2 then replaces size with the real length,
    // to which the buffer is cut.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level) != Z_OK) {
        throw std::runtime_error("png writer: zlib compress2 failed");
    }
    out.resize(size);
    return out;
}

Bytes ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type) {
    Bytes d;
    put_u32(d, width);
    put_u32(d, height);
    put_u8(d, 8);
    put_u8(d, colour_type);
    put_u8(d, 0);
    put_u8(d, 0);
    put_u8(d, 0);
    return d;
}

// PNG wants PLTE before tRNS and both before IDAT. An empty view leaves its chunk out.
Bytes assemble(const Bytes& header, ByteView plte, ByteView trns, const Bytes& idat) {
    Bytes out(kSignature, kSignature + 8);
    append_png_chunk(out, "IHDR", header);
    if (!plte.empty()) append_png_chunk(out, "PLTE", plte);
    if (!trns.empty()) append_png_chunk(out, "tRNS", trns);
    append_png_chunk(out, "IDAT", idat);
    append_png_chunk(out, "IEND", {});
    return out;
}

}  // namespace

// The array reference accepts a four-letter literal and rejects other lengths at compile time; its
// closing zero is not written.
void append_png_chunk(Bytes& out, const char (&type)[5], ByteView data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const auto* t = reinterpret_cast<const std::uint8_t*>(type);
    out.insert(out.end(), t, t + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // The checksum covers the type and the data but not the length.
    crc = ::crc32(crc, t, 4);
    // zlib reads a null buffer as a request for the initial value, which an empty chunk's
    // span may well be: only real bytes go in.
    if (!data.empty()) crc = ::crc32(crc, data.data(), static_cast<uInt>(data.size()));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

Bytes write_png_palette(std::uint32_t width, std::uint32_t height, ByteView indices, ByteView palette_rgb,
                        ByteView trns, PngWriteOptions options) {
    // Widened before multiplying, so the product is not cut to 32 bits where size_t is larger.
    if (indices.size() != static_cast<std::size_t>(width) * height) {
        throw std::invalid_argument("png writer: index count does not match the size");
    }
    if (palette_rgb.empty() || palette_rgb.size() % 3 != 0 || palette_rgb.size() > 768) {
        throw std::invalid_argument("png writer: palette must hold 1 to 256 RGB triples");
    }
    // A shorter tRNS is allowed: PNG treats the palette entries it does not reach as opaque.
    if (trns.size() > palette_rgb.size() / 3) throw std::invalid_argument("png writer: tRNS longer than the palette");
    const Bytes filtered = filter_rows(width, height, 1, indices, options.filter);
    return assemble(ihdr(width, height, 3), palette_rgb, trns, zlib_compress(filtered, options.level));
}

Bytes write_png_rgba(std::uint32_t width, std::uint32_t height, ByteView rgba, PngWriteOptions options) {
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        throw std::invalid_argument("png writer: RGBA byte count does not match the size");
    }
    const Bytes filtered = filter_rows(width, height, 4, rgba, options.filter);
    return assemble(ihdr(width, height, 6), {}, {}, zlib_compress(filtered, options.level));
}

Bytes write_png_argb(std::uint32_t width, std::uint32_t height, std::span<const std::uint32_t> pixels,
                     PngWriteOptions options) {
    return write_png_rgba(width, height, argb_to_rgba(pixels), options);
}

}  // namespace stormrend_oathfall_pc::authoring

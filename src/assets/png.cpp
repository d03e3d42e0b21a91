#include "assets/png.hpp"

#include <array>
#include <cstring>
#include <limits>

#include "assets/inflate.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// A hostile header must not make us reserve more than this for one image.
constexpr std::uint64_t kMaxPixels = std::uint64_t{16384} * 16384;
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 30;

std::uint32_t be32(ByteView b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

void put_be32(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::unexpected<PngError> png_error(std::string message) { return std::unexpected(PngError{std::move(message)}); }

bool type_is(ByteView b, std::size_t at, const char* type) { return std::memcmp(&b[at], type, 4) == 0; }

std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void unfilter_row(std::uint32_t type, std::uint8_t* row, const std::uint8_t* prev, std::size_t stride,
                  std::size_t bpp) {
    switch (type) {
    case 0: break;
    case 1:
        for (std::size_t i = bpp; i < stride; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        break;
    case 2:
        for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < stride; ++i) {
            unsigned a = i >= bpp ? row[i - bpp] : 0;
            row[i] = static_cast<std::uint8_t>(row[i] + ((a + prev[i]) >> 1));
        }
        break;
    case 4:
        for (std::size_t i = 0; i < stride; ++i) {
            int a = i >= bpp ? row[i - bpp] : 0;
            int up = prev[i];
            int c = i >= bpp ? prev[i - bpp] : 0;
            int pa = up > c ? up - c : c - up;
            int pb = a > c ? a - c : c - a;
            int pc = a + up - 2 * c;
            if (pc < 0) pc = -pc;
            int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? up : c);
            row[i] = static_cast<std::uint8_t>(row[i] + pred);
        }
        break;
    default: break;
    }
}

}  // namespace

std::string PngError::display() const { return "PNG error: " + message; }

std::ostream& operator<<(std::ostream& out, const PngError& error) { return out << error.display(); }

std::expected<DecodedPng, PngError> decode_png(ByteView bytes) {
    const std::size_t size = bytes.size();
    if (size < 8 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return png_error("not a PNG");
    if (size < 16) return png_error("PNG has no IHDR");

    std::uint32_t width = 0, height = 0;
    unsigned bit_depth = 0, color_type = 0, interlace = 0;
    ByteView palette;
    ByteView transparency;
    Bytes compressed;
    std::size_t o = 8;
    for (;;) {
        std::uint64_t n = be32(bytes, o);
        if (o + 8 + n + 4 > size) return png_error("PNG chunk overruns file");
        ByteView data = bytes.subspan(o + 8, static_cast<std::size_t>(n));
        if (type_is(bytes, o + 4, "IHDR")) {
            if (n != 13) return png_error("bad IHDR");
            width = be32(data, 0);
            height = be32(data, 4);
            bit_depth = data[8];
            color_type = data[9];
            interlace = data[12];
        } else if (type_is(bytes, o + 4, "PLTE")) {
            if (n % 3 != 0) return png_error("bad PLTE length");
            palette = data;
        } else if (type_is(bytes, o + 4, "tRNS")) {
            transparency = data;
        } else if (type_is(bytes, o + 4, "IDAT")) {
            compressed.insert(compressed.end(), data.begin(), data.end());
        } else if (type_is(bytes, o + 4, "IEND")) {
            break;
        }
        o += 12 + static_cast<std::size_t>(n);
        if (size - o < 8) break;
    }
    if (width == 0 || height == 0) return png_error("PNG has no IHDR");
    if (bit_depth != 8 || (color_type != 3 && color_type != 6) || interlace != 0) {
        return png_error("unsupported PNG: bit_depth=" + std::to_string(bit_depth) +
                         " color_type=" + std::to_string(color_type) + " interlace=" + std::to_string(interlace) +
                         " (game sheets are 8-bit palette, HD sheets are 8-bit RGBA, both non-interlaced)");
    }
    if (color_type == 3 && palette.empty()) return png_error("palette PNG without PLTE");
    const std::uint64_t pixel_count = std::uint64_t{width} * height;
    if (pixel_count > kMaxPixels || pixel_count * 4 > kMaxPixelBytes) {
        return png_error("PNG too large: " + std::to_string(width) + "x" + std::to_string(height));
    }

    const std::size_t bpp = color_type == 3 ? 1 : 4;
    const std::size_t stride = std::size_t{width} * bpp;
    const std::size_t need = std::size_t{height} * (stride + 1);
    auto inflated = inflate_prefix(compressed, need);
    if (!inflated) return png_error(inflated.error());
    if (inflated->total < need) {
        return png_error("inflated data too short: " + std::to_string(inflated->total) + " < " +
                         std::to_string(need));
    }
    Bytes& raw = inflated->bytes;

    // Unfilter in place: each row's reconstructed bytes replace its filtered ones.
    Bytes zero_row(stride, 0);
    const std::uint8_t* prev = zero_row.data();
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* line = raw.data() + y * (stride + 1);
        std::uint32_t filter = line[0];
        if (filter > 4) return png_error("unknown PNG filter " + std::to_string(filter));
        unfilter_row(filter, line + 1, prev, stride, bpp);
        prev = line + 1;
    }

    DecodedPng image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(pixel_count));
    std::uint32_t* px = image.pixels.data();
    if (color_type == 3) {
        std::array<std::uint32_t, 256> lut{};
        for (std::size_t k = 0; k < 256; ++k) {
            std::uint32_t alpha = k < transparency.size() ? transparency[k] : 255;
            std::uint32_t rgb = 0;
            if (k < palette.size() / 3) {
                rgb = (std::uint32_t{palette[3 * k]} << 16) | (std::uint32_t{palette[3 * k + 1]} << 8) |
                      palette[3 * k + 2];
            }
            lut[k] = (alpha << 24) | rgb;
        }
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* line = raw.data() + y * (stride + 1) + 1;
            for (std::size_t x = 0; x < width; ++x) *px++ = lut[line[x]];
        }
    } else {
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* line = raw.data() + y * (stride + 1) + 1;
            for (std::size_t x = 0; x < width; ++x, line += 4) {
                *px++ = (std::uint32_t{line[3]} << 24) | (std::uint32_t{line[0]} << 16) |
                        (std::uint32_t{line[1]} << 8) | line[2];
            }
        }
    }
    return image;
}

std::optional<std::pair<std::size_t, std::size_t>> png_plte(ByteView bytes) {
    const std::size_t size = bytes.size();
    if (size < 16) return std::nullopt;
    std::size_t o = 8;
    for (;;) {
        std::size_t n = be32(bytes, o);
        if (type_is(bytes, o + 4, "PLTE")) return std::pair{o + 8, n};
        if (std::uint64_t{o} + n + 20 > size) return std::nullopt;
        o += n + 12;
    }
}

Bytes encode_png_rgba(std::uint32_t width, std::uint32_t height, ByteView rgba) {
    const std::size_t row_bytes = std::size_t{width} * 4;
    Bytes raw;
    raw.reserve(std::size_t{height} * (row_bytes + 1));
    for (std::size_t y = 0; y < height; ++y) {
        raw.push_back(0);
        auto row = rgba.subspan(y * row_bytes, row_bytes);
        raw.insert(raw.end(), row.begin(), row.end());
    }

    Bytes zlib = {0x78, 0x01};
    zlib.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    std::size_t at = 0;
    do {
        std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
        bool last = at + len == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(len));
        zlib.push_back(static_cast<std::uint8_t>(len >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~len));
        zlib.push_back(static_cast<std::uint8_t>(~len >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    } while (at < raw.size());
    put_be32(zlib, adler32(raw));

    Bytes out(kSignature.begin(), kSignature.end());
    auto chunk = [&out](const char* type, ByteView data) {
        put_be32(out, static_cast<std::uint32_t>(data.size()));
        std::size_t type_at = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        put_be32(out, crc32(ByteView(out).subspan(type_at)));
    };
    Bytes ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", zlib);
    chunk("IEND", {});
    return out;
}

std::uint32_t crc32(ByteView bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = make_crc_table();
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(ByteView bytes, std::uint32_t adler) {
    std::uint32_t a = adler & 0xFFFF;
    std::uint32_t b = adler >> 16;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // 5552 bytes is the most that can be summed before b could overflow 32 bits.
        std::size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

}  // namespace stormrend_oathfall_pc

#include "assets/png.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "assets/deflate.hpp"
#include "assets/inflate.hpp"
#include "assets/large_buffers.hpp"
#include "assets/png_rows.hpp"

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

// Takes the decompressed scanlines as they come and reconstructs each row straight into the
// pixels: from the decompressor's own buffer when the piece holds the whole row, else from a
// staging row. Stops at the first row with an unknown filter type and remembers it; whether
// that is the error to report is known only once the whole stream is checked.
class RowDecoder final : public InflateSink {
public:
    // `rows` holds the row above (zeros) and the current row, stride bytes each, then the staging
    // row, which keeps the filter byte too (stride + 1 bytes). Without pixels (and rows) the rows are only counted past.
    RowDecoder(std::size_t width, std::size_t height, bool palette, const std::uint32_t* lut, std::uint8_t* rows,
               std::uint32_t* pixels)
        : width_(width), height_(height), row_bytes_(width * (palette ? 1 : 4) + 1), palette_(palette), lut_(lut),
          pixels_(pixels) {
        if (!pixels) return;
        const std::size_t stride = row_bytes_ - 1;
        prev_ = rows;
        cur_ = rows + stride;
        stage_ = rows + 2 * stride;
    }

    std::optional<std::uint32_t> bad_filter;

    void take(ByteView piece) override {
        const std::uint8_t* in = piece.data();
        std::size_t left = piece.size();
        while (left > 0 && pixels_ && y_ < height_) {
            if (filled_ == 0 && left >= row_bytes_) {
                finish_row(in);
                in += row_bytes_;
                left -= row_bytes_;
                continue;
            }
            const std::size_t n = std::min(left, row_bytes_ - filled_);
            std::memcpy(stage_ + filled_, in, n);
            in += n;
            left -= n;
            filled_ += n;
            if (filled_ == row_bytes_) {
                filled_ = 0;
                finish_row(stage_);
            }
        }
    }

private:
    // row[0] is the filter type, then the filtered bytes.
    void finish_row(const std::uint8_t* row) {
        const std::uint32_t filter = row[0];
        if (filter > 4) {
            bad_filter = filter;
            pixels_ = nullptr;  // nothing more to build
            return;
        }
        std::uint32_t* out = pixels_ + y_ * width_;
        if (palette_) png_rows::index_row(filter, row + 1, prev_, cur_, lut_, out, width_);
        else png_rows::rgba_row(filter, row + 1, prev_, cur_, out, width_);
        std::swap(prev_, cur_);
        ++y_;
    }

    std::size_t width_, height_, row_bytes_;
    bool palette_;
    const std::uint32_t* lut_;
    std::uint32_t* pixels_;
    std::uint8_t* prev_ = nullptr;
    std::uint8_t* cur_ = nullptr;
    std::uint8_t* stage_ = nullptr;
    std::size_t y_ = 0;
    std::size_t filled_ = 0;  // bytes of the staged scanline, filter byte included
};

}  // namespace

Result<DecodedPng> decode_png(ByteView bytes) {
    PngDecoder decoder;
    return decoder.decode(bytes);
}

Result<DecodedPng> PngDecoder::decode(ByteView bytes) {
    DecodedPng image;
    if (auto done = decode_into(bytes, image); !done) return pass_up(done);
    return image;
}

Result<void> PngDecoder::decode_into(ByteView bytes, DecodedPng& image) {
    const std::size_t size = bytes.size();
    if (size < 8 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return png_error("not a PNG");
    if (size < 16) return png_error("PNG has no IHDR");

    std::uint32_t width = 0, height = 0;
    unsigned bit_depth = 0, color_type = 0, interlace = 0;
    ByteView palette;
    ByteView transparency;
    idat_parts_.clear();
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
            idat_parts_.push_back(data);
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
    // Data split over several IDAT chunks is joined; a single chunk is read where it lies.
    ByteView stream;
    if (idat_parts_.size() == 1) {
        stream = idat_parts_[0];
    } else {
        std::size_t total = 0;
        for (ByteView part : idat_parts_) total += part.size();
        compressed_.clear();
        // Grown by halves at least, so that a run of ever larger sheets reallocates seldom.
        if (total > compressed_.capacity()) reserve_large(compressed_, std::max(total, compressed_.capacity() * 3 / 2));
        for (ByteView part : idat_parts_) compressed_.insert(compressed_.end(), part.begin(), part.end());
        stream = compressed_;
    }

    const bool is_palette = color_type == 3;
    const std::size_t stride = std::size_t{width} * (is_palette ? 1 : 4);
    const std::uint64_t need = std::uint64_t{height} * (stride + 1);

    // The scanlines are reconstructed while the data is decompressed, so that only the pixels,
    // three rows and the decompressor's window are held. Nothing is allocated for the pixels
    // when the data cannot hold the scanlines at all: no stream yields more than 1032 bytes per
    // byte (a 258-byte match in 2 bits), so a tiny file claiming a huge image reserves nothing.
    const bool may_fit = std::uint64_t{stream.size()} * 1032 + 1024 >= need;
    std::array<std::uint32_t, 256> lut{};
    if (is_palette) {
        for (std::size_t k = 0; k < 256; ++k) {
            std::uint32_t alpha = k < transparency.size() ? transparency[k] : 255;
            std::uint32_t rgb = 0;
            if (k < palette.size() / 3) {
                rgb = (std::uint32_t{palette[3 * k]} << 16) | (std::uint32_t{palette[3 * k + 1]} << 8) |
                      palette[3 * k + 2];
            }
            lut[k] = (alpha << 24) | rgb;
        }
    }
    image.width = width;
    image.height = height;
    std::uint32_t* pixels = nullptr;
    if (may_fit) {
        reserve_large(image.pixels, static_cast<std::size_t>(pixel_count));
        image.pixels.resize(static_cast<std::size_t>(pixel_count));
        pixels = image.pixels.data();
        if (rows_.size() < 3 * stride + 1) rows_.resize(3 * stride + 1);
        std::fill_n(rows_.begin(), stride, std::uint8_t{0});  // the row above the first
    } else {
        image.pixels.clear();
    }
    RowDecoder rows(width, height, is_palette, lut.data(), rows_.data(), pixels);
    auto total = inflater_.run(stream, rows);
    if (!total) return png_error(total.error().message);
    if (*total < need) {
        return png_error("inflated data too short: " + std::to_string(*total) + " < " + std::to_string(need));
    }
    if (rows.bad_filter) return png_error("unknown PNG filter " + std::to_string(*rows.bad_filter));
    return {};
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

namespace {

// Each row with the filter whose output has the smallest sum of magnitudes (bytes read as
// signed), the usual guess at what deflates best.
Bytes filtered_rows(std::uint32_t width, std::uint32_t height, ByteView rgba) {
    const std::size_t row_bytes = std::size_t{width} * 4;
    constexpr std::size_t bpp = 4;
    Bytes raw;
    raw.reserve(std::size_t{height} * (row_bytes + 1));
    const Bytes zero_row(row_bytes, 0);
    std::array<Bytes, 5> trial;
    for (auto& t : trial) t.resize(row_bytes);
    auto magnitude = [](std::uint8_t v) { return static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(v))); };
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* cur = rgba.data() + y * row_bytes;
        const std::uint8_t* up = y == 0 ? zero_row.data() : cur - row_bytes;
        std::array<std::uint64_t, 5> cost{};
        for (std::size_t x = 0; x < row_bytes; ++x) {
            const int a = x >= bpp ? cur[x - bpp] : 0;
            const int b = up[x];
            const int c = x >= bpp ? up[x - bpp] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const std::uint8_t v[5] = {cur[x], static_cast<std::uint8_t>(cur[x] - a), static_cast<std::uint8_t>(cur[x] - b),
                                       static_cast<std::uint8_t>(cur[x] - (a + b) / 2),
                                       static_cast<std::uint8_t>(cur[x] - paeth)};
            for (std::size_t f = 0; f < 5; ++f) {
                trial[f][x] = v[f];
                cost[f] += magnitude(v[f]);
            }
        }
        const std::size_t best = static_cast<std::size_t>(std::min_element(cost.begin(), cost.end()) - cost.begin());
        raw.push_back(static_cast<std::uint8_t>(best));
        raw.insert(raw.end(), trial[best].begin(), trial[best].end());
    }
    return raw;
}

Bytes stored_zlib(std::uint32_t width, std::uint32_t height, ByteView rgba) {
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
    return zlib;
}

}  // namespace

Bytes encode_png_rgba(std::uint32_t width, std::uint32_t height, ByteView rgba, PngPacking packing) {
    const Bytes zlib = packing == PngPacking::Stored ? stored_zlib(width, height, rgba)
                                                     : zlib_compress(filtered_rows(width, height, rgba));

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

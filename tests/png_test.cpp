// The PNG reader and writer: hand-made files for every rule of the reader, the writer's block
// layout, and files made by other encoders decoded pixel for pixel against libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <sys/resource.h>

#include <random>
#include <set>
#include <string>

#include "assets/inflate.hpp"
#include "assets/png.hpp"
#include "assets/png_rows.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc {
namespace {

using testing_support::TempDir;

void be32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

struct Chunk {
    std::string type;
    Bytes data;
};

// A PNG file from chunks, with CRCs from zlib's crc32.
Bytes png_file(const std::vector<Chunk>& chunks) {
    Bytes out{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    for (const Chunk& c : chunks) {
        be32(out, static_cast<std::uint32_t>(c.data.size()));
        std::size_t type_at = out.size();
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.data.begin(), c.data.end());
        be32(out, static_cast<std::uint32_t>(::crc32(0, out.data() + type_at, static_cast<uInt>(out.size() - type_at))));
    }
    return out;
}

Chunk ihdr(std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t color, std::uint8_t interlace = 0) {
    Bytes d;
    be32(d, w);
    be32(d, h);
    d.insert(d.end(), {depth, color, 0, 0, interlace});
    return {"IHDR", d};
}

Bytes zlib_of(const Bytes& raw, int level = 6) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level), Z_OK);
    out.resize(size);
    return out;
}

std::string error_of(const Result<DecodedPng>& result) {
    return result ? "(decoded)" : result.error().message;
}

// libpng's reading of a file as 0xAARRGGBB words, or nothing if libpng refuses it.
std::optional<std::vector<std::uint32_t>> libpng_argb(const Bytes& file, std::uint32_t& w, std::uint32_t& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
    image.format = PNG_FORMAT_BGRA;  // little-endian BGRA bytes are 0xAARRGGBB words
    std::vector<std::uint32_t> pixels(std::size_t{image.width} * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return std::nullopt;
    w = image.width;
    h = image.height;
    return pixels;
}

TEST(Png, PaletteAndTransparency) {
    Bytes plte = {10, 20, 30, 40, 50, 60};
    auto one_pixel = [&](std::uint8_t index, Bytes trns) {
        std::vector<Chunk> chunks = {ihdr(1, 1, 8, 3), {"PLTE", plte}};
        if (!trns.empty()) chunks.push_back({"tRNS", trns});
        chunks.push_back({"IDAT", zlib_of({0, index})});
        chunks.push_back({"IEND", {}});
        auto image = decode_png(png_file(chunks));
        EXPECT_TRUE(image) << image.error();
        return image ? image->pixels.at(0) : 0u;
    };
    EXPECT_EQ(one_pixel(1, {0}), 0xFF28323Cu);  // beyond the 1-byte tRNS: opaque
    EXPECT_EQ(one_pixel(0, {0}), 0x000A141Eu);
    EXPECT_EQ(one_pixel(0, {}), 0xFF0A141Eu);
    EXPECT_EQ(one_pixel(2, {1, 2, 77}), 0x4D000000u);  // beyond the palette: black
    EXPECT_EQ(one_pixel(200, {}), 0xFF000000u);
}

TEST(Png, ChunkWalk) {
    Bytes raw;
    for (int y = 0; y < 3; ++y) raw.insert(raw.end(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
    Bytes z = zlib_of(raw);
    Bytes plte(9 * 3);
    for (std::size_t k = 0; k < plte.size(); ++k) plte[k] = static_cast<std::uint8_t>(k * 9);
    auto expect_ok = [](const Bytes& file) {
        auto image = decode_png(file);
        ASSERT_TRUE(image) << image.error();
        EXPECT_EQ(image->width, 8u);
        EXPECT_EQ(image->height, 3u);
        EXPECT_EQ(image->pixels[1], 0xFF363F48u);  // index 2
    };
    // Two IDATs around a text chunk, a later IHDR and PLTE replace earlier ones, no IEND,
    // and 1..7 trailing bytes end the walk.
    Bytes split = png_file({ihdr(99, 99, 16, 0), {"PLTE", {1, 2, 3}}, ihdr(8, 3, 8, 3),
                            {"IDAT", Bytes(z.begin(), z.begin() + 5)}, {"tEXt", {'a', 0, 'b'}},
                            {"PLTE", plte}, {"IDAT", Bytes(z.begin() + 5, z.end())}, {"zzZZ", {9}}});
    expect_ok(split);
    for (int trailing = 1; trailing <= 7; ++trailing) {
        Bytes file = split;
        file.insert(file.end(), static_cast<std::size_t>(trailing), 0xEE);
        expect_ok(file);
    }
    // Wrong CRCs and chunks after IEND are not looked at.
    Bytes file = png_file({ihdr(8, 3, 8, 3), {"PLTE", plte}, {"IDAT", z}, {"IEND", {}}});
    for (std::size_t k = 29; k < 33; ++k) file[k] ^= 0xFF;  // IHDR's CRC
    file.insert(file.end(), {0, 0, 0, 200, 'I', 'D', 'A', 'T'});
    expect_ok(file);
    // A chunk whose CRC is cut off overruns the file.
    Bytes cut = png_file({ihdr(8, 3, 8, 3), {"PLTE", plte}, {"IDAT", z}});
    cut.resize(cut.size() - 1);
    EXPECT_EQ(error_of(decode_png(cut)), "PNG chunk overruns file");
}

TEST(Png, ReaderMessages) {
    const Bytes sig{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes good_idat = zlib_of({0, 0, 0, 0, 0});
    struct Case {
        Bytes file;
        std::string message;
    };
    std::vector<Case> cases = {
        {{}, "not a PNG"},
        {Bytes(sig.begin(), sig.begin() + 7), "not a PNG"},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0}, "not a PNG"},
        {Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 'I', 'E', 'N'}, "PNG has no IHDR"},
        {png_file({{"IEND", {}}}), "PNG has no IHDR"},
        {png_file({ihdr(0, 5, 8, 6), {"IDAT", good_idat}}), "PNG has no IHDR"},
        {png_file({ihdr(5, 0, 8, 6), {"IDAT", good_idat}}), "PNG has no IHDR"},
        {png_file({{"IHDR", Bytes(12, 1)}}), "bad IHDR"},
        {png_file({ihdr(1, 1, 8, 3), {"PLTE", Bytes(4, 1)}}), "bad PLTE length"},
        {png_file({ihdr(1, 1, 8, 3), {"PLTE", {}}, {"IDAT", good_idat}}), "palette PNG without PLTE"},
        {png_file({ihdr(1, 1, 8, 3), {"IDAT", good_idat}}), "palette PNG without PLTE"},
        {png_file({ihdr(2, 1, 8, 6), {"IDAT", good_idat}}), "inflated data too short: 5 < 9"},
        {png_file({ihdr(1, 1, 8, 6), {"IDAT", zlib_of({5, 0, 0, 0, 0})}}), "unknown PNG filter 5"},
        {png_file({ihdr(1, 2, 8, 6), {"IDAT", zlib_of({4, 0, 0, 0, 0, 255, 0, 0, 0, 0})}}), "unknown PNG filter 255"},
        {png_file({ihdr(1, 1, 8, 6), {"IDAT", {0x78}}}), "zlib stream too short"},
        // The stream is checked to its end before the rows: a bad filter in a short or broken
        // stream is not what is reported.
        {png_file({ihdr(1, 2, 8, 6), {"IDAT", zlib_of({9, 0, 0, 0, 0, 0, 0, 0})}}), "inflated data too short: 8 < 10"},
        {png_file({ihdr(1, 1, 8, 6), {"IDAT", Bytes{0x78, 0x01, 0x00, 0x05, 0x00, 0xFA, 0xFF, 9, 0, 0, 0, 0}}}),
         "deflate: unexpected end"},
        {png_file({ihdr(1, 1, 8, 6), {"IDAT", {0x78, 0x9C, 0x07}}}), "deflate: reserved block type"},
        {png_file({ihdr(1, 1, 8, 6)}), "zlib stream too short"},
        {png_file({ihdr(16385, 16385, 8, 6)}), "PNG too large: 16385x16385"},
        {png_file({ihdr(0xFFFFFFFF, 0xFFFFFFFF, 8, 3), {"PLTE", {1, 2, 3}}}), "PNG too large: 4294967295x4294967295"},
        {png_file({ihdr(1u << 20, 1u << 9, 8, 6)}), "PNG too large: 1048576x512"},
    };
    const std::string tail = " (game sheets are 8-bit palette, HD sheets are 8-bit RGBA, both non-interlaced)";
    for (auto [depth, color, interlace] : std::vector<std::array<int, 3>>{
             {16, 6, 0}, {8, 0, 0}, {8, 2, 0}, {8, 4, 0}, {8, 6, 1}, {4, 3, 0}, {1, 3, 0}, {16, 2, 1}}) {
        cases.push_back({png_file({ihdr(4, 4, static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(color),
                                        static_cast<std::uint8_t>(interlace)),
                                   {"PLTE", {1, 2, 3}}, {"IDAT", good_idat}}),
                         "unsupported PNG: bit_depth=" + std::to_string(depth) + " color_type=" + std::to_string(color) +
                             " interlace=" + std::to_string(interlace) + tail});
    }
    for (const Case& c : cases) {
        auto result = decode_png(c.file);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.error().message, c.message);
    }
}

TEST(Png, LargestAllowedSizeIsNotRefusedAsTooLarge) {
    // 16384 x 16384 palette pixels: allowed, and a tiny file cannot make us hold them.
    auto result = decode_png(png_file({ihdr(16384, 16384, 8, 3), {"PLTE", {1, 2, 3}},
                                       {"IDAT", zlib_of(Bytes(1000, 0))}}));
    EXPECT_EQ(error_of(result), "inflated data too short: 1000 < 268451840");
}

TEST(Png, HugeOutputIsCheckedButNotHeld) {
    // 8x8 pixels, but the stream goes on for 300 MiB of zeros (a run of fixed-code matches of
    // 258 bytes at distance 1) and ends properly. The excess is decoded and ignored; memory must
    // not grow with it.
    Bytes z{0x78, 0x01};
    unsigned used = 8;
    auto bits = [&](std::uint32_t value, unsigned count, bool msb_first) {
        for (unsigned k = 0; k < count; ++k) {
            if (used == 8) z.push_back(0), used = 0;
            const unsigned bit = msb_first ? (value >> (count - 1 - k)) & 1u : (value >> k) & 1u;
            z.back() = static_cast<std::uint8_t>(z.back() | (bit << used++));
        }
    };
    bits(1, 1, false);
    bits(1, 2, false);
    bits(0x30, 8, true);  // literal 0
    const std::size_t matches = (300u << 20) / 258;
    for (std::size_t k = 0; k < matches; ++k) {
        bits(0xC5, 8, true);  // length 258
        bits(0, 5, true);     // distance 1
    }
    bits(0, 7, true);  // end of block
    const Bytes file = png_file({ihdr(8, 8, 8, 3), {"PLTE", {7, 8, 9}}, {"IDAT", z}, {"IEND", {}}});
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    auto image = decode_png(file);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->pixels, std::vector<std::uint32_t>(64, 0xFF070809u));
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "KiB of peak memory added";

    // The same stream cut short is still an error found at its end.
    Bytes cut = z;
    cut.resize(cut.size() - 3);
    EXPECT_EQ(error_of(decode_png(png_file({ihdr(8, 8, 8, 3), {"PLTE", {7, 8, 9}}, {"IDAT", cut}}))),
              "deflate: unexpected end");
}

TEST(Png, EveryFilterTypeAgainstLibpng) {
    // Each row uses another filter type over random bytes; libpng is the judge.
    std::mt19937 rng(7);
    for (std::uint8_t color : {std::uint8_t{3}, std::uint8_t{6}}) {
        const std::uint32_t w = 13, h = 20;
        const std::size_t bpp = color == 3 ? 1 : 4;
        Bytes raw;
        for (std::uint32_t y = 0; y < h; ++y) {
            raw.push_back(static_cast<std::uint8_t>(y % 5));
            for (std::size_t x = 0; x < w * bpp; ++x) raw.push_back(static_cast<std::uint8_t>(rng()));
        }
        Bytes plte(256 * 3), trns(200);
        for (auto& b : plte) b = static_cast<std::uint8_t>(rng());
        for (auto& b : trns) b = static_cast<std::uint8_t>(rng());
        std::vector<Chunk> chunks = {ihdr(w, h, 8, color)};
        if (color == 3) chunks.push_back({"PLTE", plte}), chunks.push_back({"tRNS", trns});
        chunks.push_back({"IDAT", zlib_of(raw)});
        chunks.push_back({"IEND", {}});
        Bytes file = png_file(chunks);
        std::uint32_t lw = 0, lh = 0;
        auto expected = libpng_argb(file, lw, lh);
        ASSERT_TRUE(expected);
        auto ours = decode_png(file);
        ASSERT_TRUE(ours) << ours.error();
        EXPECT_EQ(ours->pixels, *expected);
    }
}

// Images large enough that the inflater hands its output over in several pieces, so rows
// straddle the pieces and pass through the staging row (filter byte included) of a fresh decoder.
TEST(Png, RowsSplitAcrossInflatePiecesMatchLibpng) {
    std::mt19937 rng(11);
    for (std::uint8_t color : {std::uint8_t{3}, std::uint8_t{6}}) {
        for (int level : {0, 9}) {
            const std::uint32_t w = 257, h = 301;
            const std::size_t bpp = color == 3 ? 1 : 4;
            Bytes raw;
            for (std::uint32_t y = 0; y < h; ++y) {
                raw.push_back(static_cast<std::uint8_t>(y % 5));
                for (std::size_t x = 0; x < w * bpp; ++x) raw.push_back(static_cast<std::uint8_t>(rng() % 7));
            }
            Bytes plte(256 * 3);
            for (auto& b : plte) b = static_cast<std::uint8_t>(rng());
            std::vector<Chunk> chunks = {ihdr(w, h, 8, color)};
            if (color == 3) chunks.push_back({"PLTE", plte});
            chunks.push_back({"IDAT", zlib_of(raw, level)});
            chunks.push_back({"IEND", {}});
            Bytes file = png_file(chunks);
            std::uint32_t lw = 0, lh = 0;
            auto expected = libpng_argb(file, lw, lh);
            ASSERT_TRUE(expected);
            PngDecoder decoder;  // fresh: its row buffers are exactly as large as this image needs
            auto ours = decoder.decode(file);
            ASSERT_TRUE(ours) << ours.error();
            EXPECT_EQ(ours->pixels, *expected) << "color " << int{color} << " level " << level;
        }
    }
}

// Rows of every width up to a few vector groups, every filter type, over bytes that are often
// 0 or 255 (so that Paeth's distances tie): every code path the processor has must give exactly
// the bytes and pixels of the byte-by-byte code.
TEST(Png, RowReconstructionMatchesThePlainCode) {
    std::mt19937 rng(41);
    auto byte = [&rng] {
        const unsigned r = rng() % 8;
        return static_cast<std::uint8_t>(r == 0 ? 0 : r == 1 ? 255 : r == 2 ? 128 : rng());
    };
    for (const CodePath path : testing_support::code_paths_here()) {
        const testing_support::CodePathLimit limit(path);
        const std::string_view name = code_path_name(path);
        for (std::size_t width = 1; width <= 41; ++width) {
            const std::size_t stride = width * 4;
            for (unsigned filter = 0; filter <= 4; ++filter) {
                Bytes src(stride), prev(stride);
                for (auto& b : src) b = byte();
                for (auto& b : prev) b = byte();
                Bytes cur(stride, 0xEE), expected_cur(stride, 0xEE);
                std::vector<std::uint32_t> out(width + 1, 0xDEADBEEFu), expected(width + 1, 0xDEADBEEFu);
                png_rows::rgba_row(filter, src.data(), prev.data(), cur.data(), out.data(), width);
                png_rows::rgba_row_plain(filter, src.data(), prev.data(), expected_cur.data(), expected.data(), width);
                ASSERT_EQ(cur, expected_cur) << "width " << width << " filter " << filter << " " << name;
                ASSERT_EQ(out, expected) << "width " << width << " filter " << filter << " " << name;
            }
        }
    }

    // Palette rows: reconstructed as bytes, then looked up.
    std::array<std::uint32_t, 256> lut{};
    for (std::size_t k = 0; k < 256; ++k) lut[k] = 0x01000000u * static_cast<std::uint32_t>(k) + 0x00102030u;
    for (unsigned filter = 0; filter <= 4; ++filter) {
        const std::size_t width = 37;
        Bytes src(width), prev(width), cur(width);
        for (auto& b : src) b = byte();
        for (auto& b : prev) b = byte();
        std::vector<std::uint32_t> out(width);
        png_rows::index_row(filter, src.data(), prev.data(), cur.data(), lut.data(), out.data(), width);
        for (std::size_t x = 0; x < width; ++x) {
            const int a = x ? cur[x - 1] : 0, up = prev[x], c = x ? prev[x - 1] : 0;
            const int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up), pc = std::abs(p - c);
            const int predictor = filter == 0   ? 0
                                  : filter == 1 ? a
                                  : filter == 2 ? up
                                  : filter == 3 ? (a + up) / 2
                                                : ((pa <= pb && pa <= pc) ? a : (pb <= pc ? up : c));
            ASSERT_EQ(cur[x], static_cast<std::uint8_t>(src[x] + predictor)) << "filter " << filter << " x " << x;
            ASSERT_EQ(out[x], lut[cur[x]]);
        }
    }
}

// One decoder through a run of different images, a broken one among them, gives each image
// exactly as a fresh decode does.
TEST(Png, DecoderKeepsNothingFromOneImageToTheNext) {
    std::mt19937 rng(3);
    std::vector<Bytes> files;
    for (std::uint32_t w : {40u, 7u, 300u, 1u}) {
        const std::uint32_t h = 1 + rng() % 30;
        Bytes rgba(std::size_t{w} * h * 4);
        for (auto& b : rgba) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : 9);
        files.push_back(encode_png_rgba(w, h, rgba));
        Bytes raw;
        for (std::uint32_t y = 0; y < h; ++y) {
            raw.push_back(static_cast<std::uint8_t>(y % 5));
            for (std::uint32_t x = 0; x < w; ++x) raw.push_back(static_cast<std::uint8_t>(rng() % 6));
        }
        // Split over IDAT chunks of 100 bytes.
        const Bytes z = zlib_of(raw);
        std::vector<Chunk> chunks = {ihdr(w, h, 8, 3), {"PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"tRNS", {0, 128}}};
        for (std::size_t at = 0; at < z.size(); at += 100) {
            chunks.push_back({"IDAT", Bytes(z.begin() + static_cast<long>(at), z.begin() + static_cast<long>(std::min(z.size(), at + 100)))});
        }
        files.push_back(png_file(chunks));
        Bytes broken = files.back();
        broken.resize(broken.size() - 20);
        files.push_back(broken);
    }
    PngDecoder decoder;
    DecodedPng reused;
    for (std::size_t k = 0; k < files.size(); ++k) {
        auto fresh = decode_png(files[k]);
        auto again = decoder.decode_into(files[k], reused);
        ASSERT_EQ(fresh.has_value(), again.has_value()) << k;
        if (!fresh) {
            EXPECT_EQ(fresh.error(), again.error()) << k;
            continue;
        }
        EXPECT_EQ(reused.width, fresh->width);
        EXPECT_EQ(reused.height, fresh->height);
        EXPECT_EQ(reused.pixels, fresh->pixels) << k;
        std::uint32_t lw = 0, lh = 0;
        EXPECT_EQ(libpng_argb(files[k], lw, lh), fresh->pixels) << k;
    }
}

// A sprite-like RGBA picture: flat shapes with outlines on a transparent background, a soft
// gradient and a few semi-transparent pixels. Fewer than 256 colours in the flat parts.
Bytes sprite_rgba(std::uint32_t w, std::uint32_t h, bool gradient) {
    Bytes rgba(std::size_t{w} * h * 4, 0);
    std::mt19937 rng(17);
    const std::uint8_t colours[6][3] = {{200, 40, 40}, {40, 160, 60}, {30, 60, 200}, {240, 220, 90}, {20, 20, 20}, {250, 250, 250}};
    for (int shape = 0; shape < 12; ++shape) {
        const int cx = static_cast<int>(rng() % w), cy = static_cast<int>(rng() % h), r = 3 + static_cast<int>(rng() % 12);
        const auto* c = colours[rng() % 6];
        for (int y = std::max(0, cy - r); y < std::min<int>(static_cast<int>(h), cy + r); ++y) {
            for (int x = std::max(0, cx - r); x < std::min<int>(static_cast<int>(w), cx + r); ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d > r * r) continue;
                std::uint8_t* p = &rgba[(std::size_t(y) * w + std::size_t(x)) * 4];
                const bool edge = d > (r - 1) * (r - 1);
                p[0] = edge ? 20 : c[0];
                p[1] = edge ? 20 : c[1];
                p[2] = static_cast<std::uint8_t>(edge ? 20 : c[2] + (gradient ? (x + y) % 40 : 0));
                p[3] = gradient && x % 7 == 0 ? 128 : 255;
            }
        }
    }
    return rgba;
}

// The filter types a file's rows use, read with zlib.
std::vector<int> filter_types(const Bytes& file, std::uint32_t height, std::size_t stride) {
    Bytes z;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t n = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16) | (std::size_t{file[at + 2]} << 8) | file[at + 3];
        if (std::string(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8) == "IDAT") {
            z.insert(z.end(), file.begin() + static_cast<long>(at) + 8, file.begin() + static_cast<long>(at + 8 + n));
        }
        at += 12 + n;
    }
    Bytes raw(height * (stride + 1));
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())), Z_OK);
    std::vector<int> types;
    for (std::uint32_t y = 0; y < height; ++y) types.push_back(raw[y * (stride + 1)]);
    return types;
}

struct ToolFile {
    std::string what;
    std::filesystem::path path;
};

// Files made from the same pictures by ImageMagick, optipng and pngcrush, with every filter
// type, palette and RGBA, decoded by us and by libpng.
TEST(Png, FilesFromOtherEncodersMatchLibpng) {
    TempDir dir;
    const std::uint32_t w = 61, h = 47;
    const Bytes flat = encode_png_rgba(w, h, sprite_rgba(w, h, false));
    const Bytes shaded = encode_png_rgba(w, h, sprite_rgba(w, h, true));
    testing_support::write_bytes(dir / "flat.png", flat);
    testing_support::write_bytes(dir / "shaded.png", shaded);
    const std::string magick = "/usr/bin/convert";
    std::vector<ToolFile> files;
    auto run = [&](const std::string& what, const std::string& program, const std::vector<std::string>& args,
                   const std::string& out) {
        auto result = testing_support::run_program(program, args);
        ASSERT_EQ(result.status, 0) << what << ": " << result.err;
        files.push_back({what, dir / out});
    };
    // ImageMagick's own choices (adaptive filtering) for RGBA, an 8-bit palette file (its few
    // colours would otherwise give 4 bits) and an interlaced one, in one run.
    run("magick", magick,
        {(dir / "shaded.png").string(), "-define", "png:color-type=6", "-define", "png:bit-depth=8", "-write",
         (dir / "m_rgba.png").string(), "-interlace", "PNG", "-write", (dir / "i.png").string(), "+delete",
         "+define", "png:color-type", "-interlace", "none", (dir / "flat.png").string(), "PNG8:" + (dir / "m_pal.png").string()},
        "m_pal.png");
    files.push_back({"magick rgba", dir / "m_rgba.png"});
    files.push_back({"magick interlaced", dir / "i.png"});
    // optipng refilters the palette file and pngcrush the RGBA one with each filter type in
    // turn (5: their adaptive choice); one file the other way round each.
    for (int filter = 0; filter <= 5; ++filter) {
        const std::string f = std::to_string(filter);
        run("optipng palette f" + f, "/usr/bin/optipng",
            {"-quiet", "-force", "-nb", "-nc", "-f" + f, "-out", (dir / ("o_pal" + f + ".png")).string(),
             (dir / "m_pal.png").string()},
            "o_pal" + f + ".png");
        run("pngcrush rgba f" + f, "/usr/bin/pngcrush",
            {"-q", "-noreduce", "-m", "1", "-f", f, (dir / "m_rgba.png").string(), (dir / ("c_rgba" + f + ".png")).string()},
            "c_rgba" + f + ".png");
    }
    run("optipng rgba", "/usr/bin/optipng",
        {"-quiet", "-force", "-nb", "-nc", "-f3", "-out", (dir / "o_rgba.png").string(), (dir / "shaded.png").string()},
        "o_rgba.png");
    run("pngcrush palette", "/usr/bin/pngcrush",
        {"-q", "-noreduce", "-m", "1", "-f", "4", (dir / "m_pal.png").string(), (dir / "c_pal.png").string()}, "c_pal.png");

    int palette = 0, rgba = 0;
    std::set<int> palette_filters, rgba_filters;
    for (const ToolFile& f : files) {
        const Bytes file = testing_support::read_bytes(f.path);
        std::uint32_t lw = 0, lh = 0;
        auto theirs = libpng_argb(file, lw, lh);
        ASSERT_TRUE(theirs) << f.what;
        auto ours = decode_png(file);
        const std::uint8_t depth = file[24], colour = file[25], interlace = file[28];
        if (depth == 8 && (colour == 3 || colour == 6) && interlace == 0) {
            ASSERT_TRUE(ours) << f.what << ": " << ours.error();
            EXPECT_EQ(ours->width, lw);
            EXPECT_EQ(ours->height, lh);
            EXPECT_EQ(ours->pixels, *theirs) << f.what;
            (colour == 3 ? palette : rgba) += 1;
            for (int type : filter_types(file, lh, (colour == 3 ? 1 : 4) * lw)) (colour == 3 ? palette_filters : rgba_filters).insert(type);
        } else {
            ASSERT_FALSE(ours) << f.what;
            EXPECT_EQ(ours.error().message.rfind("unsupported PNG: bit_depth=" + std::to_string(depth), 0), 0u) << ours.error();
        }
    }
    // The tools must really have produced both kinds, or the comparison proves little.
    EXPECT_GE(palette, 8);
    EXPECT_GE(rgba, 8);
    EXPECT_EQ(palette_filters, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rgba_filters, (std::set<int>{0, 1, 2, 3, 4}));
}

// The IDAT data of a file written by encode_png_rgba.
Bytes idat_of(const Bytes& file) {
    // signature, IHDR (25 bytes), then IDAT
    std::size_t at = 8 + 25;
    std::size_t n = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16) | (std::size_t{file[at + 2]} << 8) | file[at + 3];
    EXPECT_EQ(std::string(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8), "IDAT");
    return Bytes(file.begin() + static_cast<long>(at) + 8, file.begin() + static_cast<long>(at + 8 + n));
}

Bytes noise(std::uint32_t w, std::uint32_t h, std::mt19937& rng) {
    Bytes rgba(std::size_t{w} * h * 4);
    for (auto& b : rgba) b = static_cast<std::uint8_t>(rng());
    return rgba;
}

// Rows in a cycle of six, each made for one filter to predict best: black (none), a ramp
// (sub), the ramp again (up), the running average of the left pixel and the ramp (average),
// noise, and the noise brightened (Paeth).
Bytes rows_for_every_filter(std::uint32_t w, std::uint32_t h, std::mt19937& rng) {
    const std::size_t stride = std::size_t{w} * 4;
    Bytes rgba(stride * h, 0);
    for (std::size_t y = 0; y < h; ++y) {
        std::uint8_t* row = &rgba[y * stride];
        const std::uint8_t* up = y == 0 ? nullptr : row - stride;
        for (std::size_t x = 0; x < stride; ++x) {
            switch (y % 6) {
                case 1: row[x] = static_cast<std::uint8_t>(3 * (x / 4) + 37 * y + x % 4); break;
                case 2: row[x] = up[x]; break;
                case 3: row[x] = static_cast<std::uint8_t>(((x >= 4 ? row[x - 4] : 0) + up[x]) / 2); break;
                case 4: row[x] = static_cast<std::uint8_t>(rng()); break;
                case 5: row[x] = static_cast<std::uint8_t>(up[x] + 40); break;
                default: break;
            }
        }
    }
    return rgba;
}

TEST(Png, WriterRoundTripAndLibpngReadsIt) {
    std::mt19937 rng(3);
    struct Case {
        std::uint32_t w, h;
        bool shaped;  // rows shaped for every filter in turn; else noise
        PngPacking packing;
    };
    const Case cases[] = {
        {1, 1, false, PngPacking::Stored},      {7, 5, false, PngPacking::Stored},
        {130, 140, false, PngPacking::Stored},  {1, 1, false, PngPacking::Compressed},
        {7, 5, true, PngPacking::Compressed},   {130, 140, false, PngPacking::Compressed},
        {300, 200, true, PngPacking::Compressed},
    };
    for (const auto& [w, h, shaped, packing] : cases) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (shaped ? " shaped" : " noise") +
                     (packing == PngPacking::Stored ? " stored" : " compressed"));
        const Bytes rgba = shaped ? rows_for_every_filter(w, h, rng) : noise(w, h, rng);
        Bytes file = encode_png_rgba(w, h, rgba, packing);
        if (packing == PngPacking::Compressed && shaped && w > 100) {
            EXPECT_LT(file.size(), rgba.size() / 2) << "hardly compressed";
            const Bytes rows = *inflate(idat_of(file));
            std::set<int> filters;
            for (std::size_t y = 0; y < h; ++y) filters.insert(rows[y * (std::size_t{w} * 4 + 1)]);
            EXPECT_EQ(filters, (std::set<int>{0, 1, 2, 3, 4}));
        }
        auto ours = decode_png(file);
        ASSERT_TRUE(ours) << ours.error();
        std::uint32_t lw = 0, lh = 0;
        auto theirs = libpng_argb(file, lw, lh);
        ASSERT_TRUE(theirs);
        EXPECT_EQ(lw, w);
        EXPECT_EQ(lh, h);
        ASSERT_EQ(ours->pixels.size(), std::size_t{w} * h);
        for (std::size_t k = 0; k < ours->pixels.size(); ++k) {
            std::uint32_t argb = (std::uint32_t{rgba[4 * k + 3]} << 24) | (std::uint32_t{rgba[4 * k]} << 16) |
                                 (std::uint32_t{rgba[4 * k + 1]} << 8) | rgba[4 * k + 2];
            ASSERT_EQ(ours->pixels[k], argb) << k;
        }
        EXPECT_EQ(ours->pixels, *theirs);
    }
}

TEST(Png, WriterBlocks) {
    Bytes empty = encode_png_rgba(0, 0, {});
    EXPECT_EQ(idat_of(empty), (Bytes{0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(empty.size(), 8u + 25 + 12 + 11 + 12);
    EXPECT_EQ(Bytes(empty.end() - 12, empty.end()), (Bytes{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));

    // 13107 rows of 1 pixel: 65535 raw bytes, one final block.
    Bytes rgba(13107 * 4, 0x11);
    Bytes one = idat_of(encode_png_rgba(1, 13107, rgba));
    ASSERT_EQ(one.size(), 2u + 5 + 65535 + 4);
    EXPECT_EQ(Bytes(one.begin() + 2, one.begin() + 7), (Bytes{0x01, 0xFF, 0xFF, 0x00, 0x00}));
    // 65536 empty rows: 65536 raw bytes, a full non-final block and a final block of 1 byte.
    Bytes two = idat_of(encode_png_rgba(0, 65536, {}));
    ASSERT_EQ(two.size(), 2u + 5 + 65535 + 5 + 1 + 4);
    EXPECT_EQ(Bytes(two.begin() + 2, two.begin() + 7), (Bytes{0x00, 0xFF, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(Bytes(two.begin() + 2 + 5 + 65535, two.begin() + 2 + 5 + 65535 + 5), (Bytes{0x01, 0x01, 0x00, 0xFE, 0xFF}));
    for (const Bytes* stream : {&one, &two}) {
        Bytes raw = *inflate(*stream);
        std::uint32_t expected_adler = static_cast<std::uint32_t>(::adler32(1, raw.data(), static_cast<uInt>(raw.size())));
        EXPECT_EQ(adler32(raw), expected_adler);
        Bytes tail(stream->end() - 4, stream->end());
        EXPECT_EQ(tail, (Bytes{static_cast<std::uint8_t>(expected_adler >> 24), static_cast<std::uint8_t>(expected_adler >> 16),
                               static_cast<std::uint8_t>(expected_adler >> 8), static_cast<std::uint8_t>(expected_adler)}));
    }
}

TEST(Png, ChecksumsMatchZlib) {
    std::mt19937 rng(5);
    Bytes data(100000);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    data.resize(99991);
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{5552}, std::size_t{5553}, data.size()}) {
        ByteView part(data.data(), n);
        EXPECT_EQ(crc32(part), ::crc32(0, part.data(), static_cast<uInt>(n)));
        EXPECT_EQ(adler32(part), ::adler32(1, part.data(), static_cast<uInt>(n)));
    }
    // Both continue from an earlier value.
    ByteView all(data);
    EXPECT_EQ(crc32(all.subspan(777), crc32(all.first(777))), ::crc32(0, data.data(), static_cast<uInt>(data.size())));
    EXPECT_EQ(adler32(all.subspan(6000), adler32(all.first(6000))), ::adler32(1, data.data(), static_cast<uInt>(data.size())));
    Bytes all_ff(20000, 0xFF);
    EXPECT_EQ(adler32(all_ff), ::adler32(1, all_ff.data(), static_cast<uInt>(all_ff.size())));
}

TEST(Png, PlteLocation) {
    Bytes file = png_file({ihdr(1, 1, 8, 3), {"tEXt", {'x'}}, {"PLTE", {1, 2, 3, 4, 5, 6}}, {"IDAT", {}}});
    auto found = png_plte(file);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, 8u + 25 + 13 + 8);
    EXPECT_EQ(found->second, 6u);
    EXPECT_FALSE(png_plte(png_file({ihdr(1, 1, 8, 3), {"IDAT", {1}}})));
    EXPECT_FALSE(png_plte(Bytes(15, 0)));
    // The signature is not checked, and the chunk is not checked to lie inside the data.
    Bytes bare = {0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 'P', 'L', 'T', 'E'};
    found = png_plte(bare);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (std::pair<std::size_t, std::size_t>{16, 0x7F000000}));
    // A chunk that leaves no room for another header ends the walk.
    Bytes tight = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(png_plte(tight));
    tight.push_back(0);
    EXPECT_FALSE(png_plte(tight));  // the next chunk's type is "\0\0\0\0"
}

}  // namespace
}  // namespace stormrend_oathfall_pc

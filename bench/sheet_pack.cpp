/*
 * Generates synthetic sprite sheets, encodes them as PNG and writes them as three packs for the
 * decoding benchmarks. Each sheet starts from a fixed seed: random shapes are placed in a grid of
 * cells and painted into a pixel buffer, as palette indices or RGBA bytes. The buffer is then
 * filtered row by row, deflated and wrapped in PNG chunks. The packing step gathers the finished
 * sheets, adds up their sizes and throws if a pack can't be written.
 */
#include "sheet_pack.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/files.hpp"
#include "assets/rp.hpp"
#include "pack_writer.hpp"
#include "png_writer.hpp"

namespace stormrend_oathfall_pc::bench {

namespace {

// Upper size of one IDAT chunk's data; the compressed stream is cut into pieces of this length.
constexpr std::size_t kIdatPiece = 8192;
constexpr int kLevel = 6;
// The same flag value by which the libpng peer picks out the chunks to decode.
constexpr std::uint8_t kPngFlag = 0xFD;

// Returns whichever of left, up and upper-left lies nearest to a + b - c. Ties must go to a, then
// b, then c, because decoders repeat the same choice. For a=10, b=20, c=12 the estimate is 18, the
// distances are 8, 2 and 6, and b wins.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Each row with the filter whose output has the least sum of magnitudes (as encoders choose);
// palette rows unfiltered, as encoders leave them.
Bytes filter_adaptive(const Bytes& raw, std::uint32_t width, std::uint32_t height, std::size_t bpp) {
    const std::size_t stride = width * bpp;
    Bytes out;
    out.reserve(height * (stride + 1));
    Bytes best(stride), trial(stride);
    const Bytes zeros(stride, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + y * stride;
        // The first row has nothing above it, so PNG filtering treats that row as zeros.
        const std::uint8_t* up = y ? row - stride : zeros.data();
        int best_type = 0;
        long best_sum = -1;
        // One byte per pixel means palette indices here, so only type 0 is tried; RGBA rows try
        // all five types.
        for (int type = 0; type <= (bpp == 1 ? 0 : 4); ++type) {
            long sum = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
                const int pred = type == 0   ? 0
                                 : type == 1 ? a
                                 : type == 2 ? b
                                 : type == 3 ? (a + b) / 2
                                             : paeth(a, b, c);
                // The difference wraps modulo 256, and the decoder's addition wraps back.
                trial[i] = static_cast<std::uint8_t>(row[i] - pred);
                // Residuals count as signed bytes, so 250 stands for -6 and adds 6.
                sum += trial[i] < 128 ? trial[i] : 256 - trial[i];
            }
            // A negative best_sum means nothing has been tried yet. The strict comparison keeps
            // the lower filter type on a tie.
            if (best_sum < 0 || sum < best_sum) {
                best_sum = sum;
                best_type = type;
                // Swapping avoids a copy; the old contents now in trial are fully overwritten by
                // the next type.
                best.swap(trial);
            }
        }
        out.push_back(static_cast<std::uint8_t>(best_type));
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

void put_be32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Expects raw to hold one byte per pixel with a palette, else four in RGBA order; plte and trns
// are used only with a palette.
Bytes encode(const Bytes& raw, std::uint32_t width, std::uint32_t height, bool palette, const Bytes& plte,
             const Bytes& trns) {
    const Bytes filtered = filter_adaptive(raw, width, height, palette ? 1 : 4);
    // compressBound gives the worst-case size, and compress2 then replaces it with the real
    // length, to which z is cut.
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    Bytes z(size);
    if (compress2(z.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), kLevel) != Z_OK) {
        throw std::runtime_error("sheet pack: compress2 failed");
    }
    z.resize(size);
    Bytes out{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    // Bit depth 8, colour type 3 (palette) or 6 (RGBA), then default compression, default
    // filtering and no interlacing.
    ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(palette ? 3 : 6), 0, 0, 0});
    authoring::append_png_chunk(out, "IHDR", ihdr);
    // PNG requires PLTE before tRNS, and both before the first IDAT.
    if (palette) {
        authoring::append_png_chunk(out, "PLTE", plte);
        authoring::append_png_chunk(out, "tRNS", trns);
    }
    // A 20000-byte stream becomes pieces of 8192, 8192 and 3616 bytes; decoders join them into one
    // zlib stream.
    for (std::size_t at = 0; at < z.size(); at += kIdatPiece) {
        const auto end = std::min(z.size(), at + kIdatPiece);
        authoring::append_png_chunk(out, "IDAT", ByteView(z).subspan(at, end - at));
    }
    authoring::append_png_chunk(out, "IEND", {});
    return out;
}

struct Shape {
    int cx, cy, r;
    bool round;
    int colour;
};

// Two to five shapes per cell, as sprite sheets lay out their frames.
std::vector<Shape> shapes(std::mt19937& rng, std::uint32_t size, std::uint32_t cell, int colours) {
    std::vector<Shape> out;
    for (std::uint32_t cy = 0; cy < size / cell; ++cy) {
        for (std::uint32_t cx = 0; cx < size / cell; ++cx) {
            const int n = 2 + static_cast<int>(rng() % 4);
            for (int s = 0; s < n; ++s) {
                Shape sh;
                // The radius is 3 to 12 for 32-pixel cells and 3 to 44 for 128-pixel cells.
                sh.r = 3 + static_cast<int>(rng() % (cell / 3));
                // The centre strays around the middle of its cell: offsets 12 to 19 in a 32-pixel
                // cell, 48 to 79 in a 128-pixel one. With the radii above, a shape stays within
                // its own cell.
                sh.cx = static_cast<int>(cx * cell + cell / 2 + rng() % (cell / 4)) - static_cast<int>(cell / 8);
                sh.cy = static_cast<int>(cy * cell + cell / 2 + rng() % (cell / 4)) - static_cast<int>(cell / 8);
                sh.round = rng() % 3 != 0;
                sh.colour = static_cast<int>(rng() % static_cast<unsigned>(colours));
                out.push_back(sh);
            }
        }
    }
    return out;
}

// Distance-like measure inside a shape: negative outside, 0 on the outline.
int inside(const Shape& s, int x, int y) {
    const int dx = x - s.cx, dy = y - s.cy;
    // Compares squares to avoid a root. With r=5, squared distances up to 16 are interior, 17 to
    // 25 outline, and above that outside.
    if (s.round) return s.r * s.r - (dx * dx + dy * dy) < 0 ? -1 : (dx * dx + dy * dy > (s.r - 1) * (s.r - 1) ? 0 : 1);
    // The larger axis distance makes a square of side 2r + 1 with an outline one pixel thick.
    const int m = std::max(std::abs(dx), std::abs(dy));
    return m > s.r ? -1 : (m == s.r ? 0 : 1);
}

// Indexed 256 x 256 sheet, repeatable for a given seed. Adding, dropping or reordering rng calls
// changes everything drawn after them.
Bytes palette_sheet(unsigned seed) {
    constexpr std::uint32_t kSize = 256;
    std::mt19937 rng(seed);
    Bytes idx(kSize * kSize, 0);
    // Shapes are painted in list order, so later ones cover earlier ones where they overlap.
    for (const Shape& s : shapes(rng, kSize, 32, 15)) {
        for (int y = s.cy - s.r; y <= s.cy + s.r; ++y) {
            for (int x = s.cx - s.r; x <= s.cx + s.r; ++x) {
                if (x < 0 || y < 0 || x >= static_cast<int>(kSize) || y >= static_cast<int>(kSize)) continue;
                const int in = inside(s, x, y);
                if (in < 0) continue;
                // Base indices step by four, from 1 for colour 0 to 57 for colour 14, which leaves
                // room for shade variants and keeps 0 for the background.
                auto v = static_cast<std::uint8_t>(1 + s.colour * 4);
                if (in == 0) v = 63;
                else if (x < s.cx && y < s.cy) v = static_cast<std::uint8_t>(v + 1);
                if (rng() % 23 == 0) v = static_cast<std::uint8_t>(v + 2);
                idx[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = v;
            }
        }
    }
    Bytes plte, trns;
    for (int k = 0; k < 64; ++k) {
        const std::uint32_t c = rng();
        plte.insert(plte.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                 static_cast<std::uint8_t>(c)});
        // Index 0, which fills the sheet before drawing, is the transparent entry; the others are
        // opaque.
        trns.push_back(k == 0 ? 0 : 255);
    }
    return encode(idx, kSize, kSize, true, plte, trns);
}

// Flat fills with dark outlines on a transparent background.
Bytes flat_sheet(unsigned seed) {
    constexpr std::uint32_t kSize = 1024;
    std::mt19937 rng(seed);
    std::array<std::uint32_t, 24> colours{};
    for (auto& c : colours) c = rng() & 0xFFFFFFu;
    // Zero fill makes every pixel start with alpha 0, so whatever no shape covers stays
    // transparent.
    Bytes rgba(std::size_t{kSize} * kSize * 4, 0);
    for (const Shape& s : shapes(rng, kSize, 128, 24)) {
        for (int y = std::max(0, s.cy - s.r); y <= std::min<int>(kSize - 1, s.cy + s.r); ++y) {
            for (int x = std::max(0, s.cx - s.r); x <= std::min<int>(kSize - 1, s.cx + s.r); ++x) {
                const int in = inside(s, x, y);
                if (in < 0) continue;
                const std::uint32_t c = in == 0 ? 0x201810u : colours[static_cast<std::size_t>(s.colour)];
                std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
                p[0] = static_cast<std::uint8_t>(c >> 16);
                p[1] = static_cast<std::uint8_t>(c >> 8);
                p[2] = static_cast<std::uint8_t>(c);
                p[3] = 255;
            }
        }
    }
    return encode(rgba, kSize, kSize, false, {}, {});
}

// Shapes lit by a soft light from the top left, with brush noise: smooth, filter-friendly, but
// far from flat, as painted HD art is.
Bytes gradient_sheet(unsigned seed) {
    constexpr std::uint32_t kSize = 1024;
    std::mt19937 rng(seed);
    std::array<std::array<double, 3>, 24> colours{};
    // Channels start between 40 and 219. Braced initialisers are evaluated left to right, so the
    // order of the three draws is fixed.
    for (auto& c : colours) c = {40.0 + rng() % 180, 40.0 + rng() % 180, 40.0 + rng() % 180};
    Bytes rgba(std::size_t{kSize} * kSize * 4, 0);
    // A soft backdrop behind the shapes, half transparent.
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            std::uint8_t* p = rgba.data() + (std::size_t{y} * kSize + x) * 4;
            // The backdrop needs no clamping: the three channels reach at most 189, 169 and 217.
            p[0] = static_cast<std::uint8_t>(60 + x / 8 + rng() % 3);
            p[1] = static_cast<std::uint8_t>(40 + y / 8 + rng() % 3);
            p[2] = static_cast<std::uint8_t>(90 + (x + y) / 16);
            p[3] = 128;
        }
    }
    for (const Shape& s : shapes(rng, kSize, 128, 24)) {
        const auto& base = colours[static_cast<std::size_t>(s.colour)];
        for (int y = std::max(0, s.cy - s.r); y <= std::min<int>(kSize - 1, s.cy + s.r); ++y) {
            for (int x = std::max(0, s.cx - s.r); x <= std::min<int>(kSize - 1, s.cx + s.r); ++x) {
                const int in = inside(s, x, y);
                if (in < 0) continue;
                // Offset from a highlight placed half a radius up and left of the centre, scaled
                // by the shape's size. With r=9, the centre pixel gets -0.45 on both axes and a
                // light of about 0.87.
                const double lx = (s.cx - s.r / 2.0 - x) / (s.r + 1.0), ly = (s.cy - s.r / 2.0 - y) / (s.r + 1.0);
                const double light = 1.25 - 0.6 * std::sqrt(lx * lx + ly * ly);
                std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
                for (int ch = 0; ch < 3; ++ch) {
                    const double noise = static_cast<double>(rng() % 13) - 6.0;
                    const double v = in == 0 ? base[static_cast<std::size_t>(ch)] * 0.3 : base[static_cast<std::size_t>(ch)] * light + noise;
                    // Clamping must come before the cast: a base of 219 at full light gives about
                    // 274, too large for a byte.
                    p[ch] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
                }
                // The fill is opaque where light is above about 0.83 and turns slightly
                // translucent further from the highlight.
                p[3] = in == 0 ? 255 : static_cast<std::uint8_t>(std::clamp(230.0 + 30.0 * light, 0.0, 255.0));
            }
        }
    }
    return encode(rgba, kSize, kSize, false, {}, {});
}

}  // namespace

// Creates the directory if needed and throws on the first failed write, so packs written before it
// remain on disk.
SheetPackSummary write_sheet_pack(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    SheetPackSummary summary;
    auto write = [&](const char* name, std::vector<authoring::PackChunk> chunks) {
        // Counts the PNG data alone, without what the pack format adds around it.
        for (const auto& c : chunks) summary.png_bytes += c.bytes.size();
        summary.sheets += chunks.size();
        const Bytes pack = authoring::write_pack(chunks, true);
        if (auto ok = write_file(dir / name, pack); !ok) throw std::runtime_error(std::string(name) + ": " + ok.error().display());
    };
    std::vector<authoring::PackChunk> palette, flat, painted;
    // The three kinds use separate seed ranges, so no two sheets share a random sequence.
    for (unsigned k = 0; k < 24; ++k) palette.push_back({palette_sheet(100 + k), kPngFlag});
    for (unsigned k = 0; k < 6; ++k) flat.push_back({flat_sheet(200 + k), kPngFlag});
    for (unsigned k = 0; k < 6; ++k) painted.push_back({gradient_sheet(300 + k), kPngFlag});
    // Decoded size at four bytes per pixel, 56623104 in all, palette sheets included. It is worked
    // out by hand from the loop counts and sheet sizes, so it must change along with them.
    summary.pixel_bytes = (24u * 256 * 256 + 12u * 1024 * 1024) * 4;
    write("RP1", std::move(palette));
    write("RP2", std::move(flat));
    write("RP3", std::move(painted));
    return summary;
}

}  // namespace stormrend_oathfall_pc::bench

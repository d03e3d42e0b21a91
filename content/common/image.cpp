/*
 * Builds, copies, enlarges and colours the pixel buffers. Text grids become index images, epx()
 * enlarges those by repeated doubling, and to_argb() applies a palette. Enlarging comes before
 * colouring because it compares and copies indexes and never mixes colours. Clipping is left to
 * set(), which ignores points outside the target.
 */
#include "common/image.hpp"

#include <stdexcept>

#include "common/palette.hpp"

namespace stormrend_oathfall_pc::demo {

// The position may be negative: at x = -2 the first two source columns are dropped and the third
// lands in column 0.
void IndexedImage::blit(const IndexedImage& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (const auto v = src.at(i, j); v != 0) set(x + i, y + j, v);
}

// Only the alpha byte decides; a pixel that has any alpha replaces the target without blending.
void ArgbImage::blit(const ArgbImage& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (const auto v = src.at(i, j); (v >> 24) != 0) set(x + i, y + j, v);
}

IndexedImage from_grid(const std::vector<std::string_view>& rows, std::string_view legend) {
    int width = 0;
    // The longest row sets the width; shorter rows stay transparent on the right.
    for (auto r : rows) width = std::max(width, static_cast<int>(r.size()));
    IndexedImage out(width, static_cast<int>(rows.size()));
    for (int y = 0; y < out.height; ++y) {
        const auto row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            if (c == '.' || c == ' ') continue;
            std::uint8_t v = 0;
            // A separate flag is needed because a legend may map a character to index 0. The first
            // matching pair wins.
            bool found = false;
            for (std::size_t k = 0; k + 1 < legend.size(); k += 2)
                if (legend[k] == c) {
                    v = static_cast<std::uint8_t>(legend[k + 1]);
                    found = true;
                    break;
                }
            if (!found) throw std::invalid_argument(std::string("grid: no colour for '") + c + "'");
            out.set(x, y, v);
        }
    }
    return out;
}

IndexedImage epx2(const IndexedImage& src) {
    IndexedImage out(src.width * 2, src.height * 2);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const auto p = src.at(x, y);
            // Outside the image counts as "same as the centre" so edges are not rounded off.
            auto n = [&](int dx, int dy) { return src.inside(x + dx, y + dy) ? src.at(x + dx, y + dy) : p; };
            const auto a = n(0, -1), b = n(1, 0), c = n(-1, 0), d = n(0, 1);
            std::uint8_t e0 = p, e1 = p, e2 = p, e3 = p;
            // With left and above both 5 and the centre, right and below all 1, only the top-left
            // quarter becomes 5. If three neighbours agree the corner stays as it was, which keeps
            // straight edges straight.
            if (c == a && c != d && a != b) e0 = a;
            if (a == b && a != c && b != d) e1 = b;
            if (d == c && d != b && c != a) e2 = c;
            if (b == d && b != a && d != c) e3 = d;
            out.set(2 * x, 2 * y, e0);
            out.set(2 * x + 1, 2 * y, e1);
            out.set(2 * x, 2 * y + 1, e2);
            out.set(2 * x + 1, 2 * y + 1, e3);
        }
    return out;
}

IndexedImage epx(const IndexedImage& src, int factor) {
    IndexedImage out = src;
    // Factor 8 takes three passes; factor 1 returns a plain copy.
    for (int f = 1; f < factor; f *= 2) out = epx2(out);
    return out;
}

ArgbImage to_argb(const IndexedImage& src, const PaletteArray& pal) {
    ArgbImage out(src.width, src.height);
    for (std::size_t i = 0; i < src.pixels.size(); ++i)
        out.pixels[i] = src.pixels[i] == kClear ? 0 : blend(pal, src.pixels[i], src.pixels[i], 0);
    return out;
}

IndexedImage mirrored(const IndexedImage& src) {
    IndexedImage out(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) out.set(src.width - 1 - x, y, src.at(x, y));
    return out;
}

}  // namespace stormrend_oathfall_pc::demo

#include "raster/scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace stormrend_oathfall_pc {

std::expected<Framebuffer, std::string> scale_nearest(const Framebuffer& source, std::uint32_t k) {
    if (k == 0) return std::unexpected(std::string("scale factor must be >= 1"));
    const std::size_t sw = source.width, sh = source.height;
    Framebuffer out = Framebuffer::create(static_cast<std::uint32_t>(sw * k), static_cast<std::uint32_t>(sh * k));
    const std::size_t ow = out.width;
    for (std::size_t y = 0; y < sh; ++y) {
        const Pixel* s = source.pixels.data() + y * sw;
        Pixel* first = out.pixels.data() + y * k * ow;
        for (std::size_t x = 0; x < sw; ++x) std::fill_n(first + x * k, k, s[x]);
        // The other k - 1 rows of the block repeat the first.
        for (std::size_t r = 1; r < k; ++r) std::memcpy(first + r * ow, first, ow * sizeof(Pixel));
    }
    return out;
}

namespace {

struct Tap {
    std::uint32_t i0;
    std::uint32_t i1;
    std::uint32_t w;  // weight of i1, 0..256
};

// Sample positions at the centres of target pixels, clamped to the source edges.
std::vector<Tap> taps(std::uint32_t source, std::uint32_t target) {
    std::vector<Tap> table(target);
    for (std::uint32_t x = 0; x < target; ++x) {
        double s = static_cast<double>(source) * (x + 0.5) / target - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(source - 1));
        const double f = std::floor(s);
        const auto i0 = static_cast<std::uint32_t>(f);
        table[x] = {i0, std::min(i0 + 1, source - 1), static_cast<std::uint32_t>(std::lround((s - f) * 256.0))};
    }
    return table;
}

// One source row interpolated along x, each channel kept exact (16 bits: a*(256-w) + b*w),
// in memory byte order of the pixels.
void horizontal(const Pixel* row, const std::vector<Tap>& xs, std::uint16_t* out) {
    const std::size_t n = xs.size();
    for (std::size_t x = 0; x < n; ++x) {
        const Tap t = xs[x];
        std::uint8_t a[4], b[4];
        std::memcpy(a, row + t.i0, 4);
        std::memcpy(b, row + t.i1, 4);
        const std::uint32_t wa = 256 - t.w, wb = t.w;
        for (int c = 0; c < 4; ++c) out[x * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(a[c] * wa + b[c] * wb);
    }
}

}  // namespace

// The weights of the four pixels are products of the x and y weights, so interpolating the
// two source rows along x first (exactly, without rounding) and then blending them along y
// gives the same sums. Rows along x are computed once per source row and reused by every
// target row that samples it.
Framebuffer scale_bilinear(const Framebuffer& source, std::uint32_t width, std::uint32_t height) {
    Framebuffer out = Framebuffer::create(width, height);
    const std::uint32_t sw = source.width, sh = source.height;
    if (sw == 0 || sh == 0 || width == 0 || height == 0) return out;
    if (source.pixels.size() < static_cast<std::size_t>(sw) * sh) return out;

    const std::vector<Tap> xs = taps(sw, width);
    const std::vector<Tap> ys = taps(sh, height);
    const std::size_t channels = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint16_t> rows(channels * 2);
    std::uint16_t* slot[2] = {rows.data(), rows.data() + channels};
    std::uint32_t held[2] = {UINT32_MAX, UINT32_MAX};  // source row in each slot

    // The row along x of source row sy, evicting the slot that does not hold `keep`.
    auto row_along_x = [&](std::uint32_t sy, std::uint32_t keep) -> const std::uint16_t* {
        for (int s = 0; s < 2; ++s) {
            if (held[s] == sy) return slot[s];
        }
        const int s = held[0] == keep ? 1 : 0;
        horizontal(source.pixels.data() + static_cast<std::size_t>(sy) * sw, xs, slot[s]);
        held[s] = sy;
        return slot[s];
    };

    for (std::uint32_t y = 0; y < height; ++y) {
        const Tap t = ys[y];
        const std::uint16_t* top = row_along_x(t.i0, t.i1);
        const std::uint16_t* bottom = row_along_x(t.i1, t.i0);
        const std::uint32_t w1 = t.w, w0 = 256 - t.w;
        auto* o = reinterpret_cast<std::uint8_t*>(out.pixels.data() + static_cast<std::size_t>(y) * width);
        for (std::size_t i = 0; i < channels; ++i) {
            o[i] = static_cast<std::uint8_t>((top[i] * w0 + bottom[i] * w1 + 32768u) >> 16);
        }
    }
    return out;
}

}  // namespace stormrend_oathfall_pc

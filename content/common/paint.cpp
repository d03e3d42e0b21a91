/*
 * Turns scenes, functions from a point to a Paint, into a dithered index image and a smoothly
 * blended HD image, and supplies the geometry and noise that scenes can be built from. render()
 * calls the scene separately for each resolution, so a scene must depend on position alone for the
 * two to match. The noise fits this: it has no state, and equal arguments give equal results.
 */
#include "common/paint.hpp"

#include <algorithm>
#include <cmath>

namespace stormrend_oathfall_pc::demo {

namespace {

// 4x4 ordered dither thresholds, centred in (0, 1).
constexpr float kBayer[4][4] = {
    {0.5f / 16, 8.5f / 16, 2.5f / 16, 10.5f / 16},
    {12.5f / 16, 4.5f / 16, 14.5f / 16, 6.5f / 16},
    {3.5f / 16, 11.5f / 16, 1.5f / 16, 9.5f / 16},
    {15.5f / 16, 7.5f / 16, 13.5f / 16, 5.5f / 16},
};

// With 5 colours a position of 6.2 becomes 4. There the fraction is 0, so the entry after the last
// one gets no weight.
float clamp_pos(const Paint& p) {
    const float top = static_cast<float>(p.ramp.count - 1);
    return std::clamp(p.pos, 0.0f, top);
}

}  // namespace

Art render(const Scene& scene, int width, int height, const PaletteArray& pal) {
    Art art{IndexedImage(width, height), ArgbImage(width * kHdScale, height * kHdScale)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Paint p = scene(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (p.transparent()) continue;
            const float pos = clamp_pos(p);
            const int base = static_cast<int>(std::floor(pos));
            // Dither only near the middle between two entries: flat bands with short
            // transitions read as drawn pixel art rather than noise.
            const float frac = smoothstep(0.3f, 0.7f, pos - static_cast<float>(base));
            // The threshold depends on the pixel's place in a 4x4 tile, so the pattern repeats
            // evenly across the image.
            const int pick = frac > kBayer[y & 3][x & 3] ? base + 1 : base;
            art.lo.set(x, y, p.ramp.at(pick));
        }
    const float step = 1.0f / kHdScale;
    for (int y = 0; y < art.hi.height; ++y)
        for (int x = 0; x < art.hi.width; ++x) {
            const Paint p = scene((static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step);
            if (p.transparent()) continue;
            const float pos = clamp_pos(p);
            const int base = static_cast<int>(std::floor(pos));
            art.hi.set(x, y, blend(pal, p.ramp.at(base), p.ramp.at(base + 1), pos - static_cast<float>(base)));
        }
    return art;
}

Art from_pixels(const IndexedImage& lo, const PaletteArray& pal) { return Art{lo, to_argb(epx(lo, kHdScale), pal)}; }

bool inside_polygon(const std::vector<Vec>& poly, float x, float y) {
    bool in = false;
    // Counts the edges crossed to the right of the point; an odd count means inside. Starting j at
    // the last vertex includes the closing edge. The y test skips horizontal edges, which would
    // divide by zero. In a square from (0, 0) to (4, 4), the point (1, 1) crosses only the edge at
    // x = 4.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec a = poly[i], b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float segment_distance(Vec a, Vec b, float x, float y) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // A segment of zero length is treated as the point a. Clamping t measures to an end beyond the
    // segment: from (0, 0) to (10, 0), the point (13, 4) gives t = 1 and distance 5.
    float t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float px = a.x + t * dx - x, py = a.y + t * dy - y;
    return std::sqrt(px * px + py * py);
}

float polyline_distance(const std::vector<Vec>& line, float x, float y) {
    // A line with fewer than two points returns this large value and so counts as far away.
    float best = 1e9f;
    for (std::size_t i = 1; i < line.size(); ++i) best = std::min(best, segment_distance(line[i - 1], line[i], x, y));
    return best;
}

float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float value_noise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    // Goes through a signed integer because converting a negative float straight to unsigned is
    // undefined. Adding 1 to cell -1 wraps to 0, so the noise continues across the axes.
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx));
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy));
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += value_noise(x, y, seed + static_cast<std::uint32_t>(o) * 101u) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result in the range of
    // one octave. At least one octave is needed.
    return sum / norm;
}

std::vector<Vec> bolt_path(Vec from, Vec to, int steps, float spread, std::uint32_t seed) {
    std::vector<Vec> path{from};
    // The normal of the line, along which inner points are shifted by up to spread either way. The
    // ends must differ when steps is above 1, since its length is a divisor.
    const float nx = -(to.y - from.y), ny = to.x - from.x;
    const float nlen = std::sqrt(nx * nx + ny * ny);
    for (int i = 1; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float off = (hash01(seed, static_cast<std::uint32_t>(i)) - 0.5f) * 2 * spread;
        path.push_back({from.x + (to.x - from.x) * t + nx / nlen * off, from.y + (to.y - from.y) * t + ny / nlen * off});
    }
    path.push_back(to);
    return path;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float e0, float e1, float v) {
    // The two edges must differ. Values outside them give exactly 0 or 1.
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

}  // namespace stormrend_oathfall_pc::demo

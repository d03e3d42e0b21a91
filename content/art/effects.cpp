/*
 * Paints each effect as a Scene, a function that tells which Paint a point gets and returns
 * Paint::none() outside the shape. The drawing functions work in the actor's space and pass their
 * scene with a bounding box to scene_piece, which renders it and crops the result. A box that is
 * too large just costs extra work, while one that is too small cuts the shape off. Shapes with
 * irregular detail take it from their seed argument, so a different look needs a different seed.
 */
#include "art/effects.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/rig.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

// Degrees per radian; spark_piece also divides by it to get back to radians.
constexpr float kDegrees = 180.0f / 3.14159265f;

// Angle of a vector as dir() counts it.
float angle_of(float x, float y) { return std::atan2(x, y) * kDegrees; }

}  // namespace

Piece scene_piece(const Scene& scene, float x0, float y0, float x1, float y1, const PaletteArray& pal) {
    // Floor, ceil and the extra pixel cover the whole box: x from -2.5 to 3.2 gives ox = -3 and w
    // = 8, the columns -3 to 4.
    const int ox = static_cast<int>(std::floor(x0)), oy = static_cast<int>(std::floor(y0));
    const int w = static_cast<int>(std::ceil(x1)) - ox + 1, h = static_cast<int>(std::ceil(y1)) - oy + 1;
    const auto fx = static_cast<float>(ox), fy = static_cast<float>(oy);
    // render gets just a size and counts from (0, 0), so the origin is added back before the scene
    // is asked.
    const Scene shifted = [&scene, fx, fy](float x, float y) { return scene(x + fx, y + fy); };
    return cropped(piece_at(render(shifted, w, h, pal), ox, oy));
}

Piece arc_piece(Vec centre, float radius, float from, float to, float thickness, Ramp core, Ramp edge) {
    // The sign gives the direction of the swing. from and to must differ, since the sweep is a
    // divisor below.
    const float sweep = to - from;
    const Scene scene = [=](float x, float y) {
        const float dx = x - centre.x, dy = y - centre.y;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r < radius - thickness || r > radius + thickness) return Paint::none();
        // Position along the sweep, 0 at its start and 1 at the weapon.
        float a = angle_of(dx, dy) - from;
        // Brings a to the sign of the sweep and under one turn. For a swing from 200 to 100, a
        // point at angle -170 gives -370, then -10, so s = 0.1.
        if (sweep > 0) {
            while (a < 0) a += 360;
            while (a >= 360) a -= 360;
        } else {
            while (a > 0) a -= 360;
            while (a <= -360) a += 360;
        }
        const float s = a / sweep;
        if (s < 0 || s > 1) return Paint::none();
        // With a thickness of 5 the half width grows from 0.375 at the tail to 2.5 at the weapon,
        // which stays inside the ring test above.
        const float half = thickness * (0.15f + 0.85f * s) / 2;
        // The crescent leans inward at its tail, like a blade's path seen with a long exposure.
        const float mid = radius - thickness * 0.3f * (1 - s);
        const float off = std::abs(r - mid);
        if (off > half) return Paint::none();
        const float inner = off / half;
        if (inner < 0.45f) return Paint::along(core, 0.5f + 0.5f * s);
        return Paint::along(edge, 0.9f - 0.6f * inner + 0.2f * s);
    };
    const float reach = radius + thickness;
    return scene_piece(scene, centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
}

Piece bolt_piece(Vec from, Vec to, float spread, std::uint32_t seed, Ramp glow) {
    // The fork below leaves the bolt at path[3], so this path needs at least four points.
    const auto path = bolt_path(from, to, 8, spread, seed);
    const auto fork = bolt_path(path[3], {path[3].x + (to.x - from.x) * 0.35f, path[3].y + spread * 1.5f}, 4, spread * 0.6f,
                                seed + 7);
    // Each segment's box, widened by the glow, keeps the distance tests to the segments nearby.
    auto near = [](const std::vector<Vec>& line, float x, float y) {
        float best = 1e9f;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const Vec a = line[i - 1], b = line[i];
            // The margin of 2 must stay above the 1.9 that the glow reaches, or the skip would cut
            // off its rim.
            if (x < std::min(a.x, b.x) - 2 || x > std::max(a.x, b.x) + 2 || y < std::min(a.y, b.y) - 2 ||
                y > std::max(a.y, b.y) + 2)
                continue;
            best = std::min(best, segment_distance(a, b, x, y));
        }
        return best;
    };
    const Scene scene = [=](float x, float y) {
        // The added 0.35 makes the fork thinner than the bolt: its glow ends 1.55 from the line
        // instead of 1.9.
        const float d = std::min(near(path, x, y), near(fork, x, y) + 0.35f);
        if (d < 0.55f) return Paint::solid(kBolt2);
        if (d < 1.1f) return Paint::solid(kBolt1);
        if (d < 1.9f) return Paint::along(glow, 0.95f - (d - 1.1f));
        return Paint::none();
    };
    float x0 = std::min(from.x, to.x), x1 = std::max(from.x, to.x), y0 = std::min(from.y, to.y), y1 = std::max(from.y, to.y);
    // Room for the jags, the glow and the fork, which ends 1.5 * spread below its start. A spread
    // of 3 gives 10.5 pixels.
    const float pad = spread * 2.5f + 3;
    return scene_piece(scene, x0 - pad, y0 - pad, x1 + pad, y1 + pad);
}

Piece glow_piece(Vec centre, float radius, Ramp ramp) {
    const Scene scene = [=](float x, float y) {
        const float d = std::hypot(x - centre.x, y - centre.y) / radius;
        if (d > 1) return Paint::none();
        if (d < 0.35f) return Paint::solid(kBolt2);
        // Brighter toward the upper left, like the other lit shapes.
        const float lit = clamp01(1.05f - d + ((centre.x - x) + (centre.y - y)) / (radius * 4));
        // Half a radius left and half a radius up from the centre, lit is about 0.59; at the
        // mirrored point down and right it is about 0.09.
        return Paint::along(ramp, lit);
    };
    return scene_piece(scene, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

Piece spark_piece(Vec centre, float radius, std::uint32_t seed, Ramp ramp) {
    const Scene scene = [=](float x, float y) {
        const float dx = x - centre.x, dy = y - centre.y;
        const float r = std::hypot(dx, dy);
        if (r > radius) return Paint::none();
        if (r < radius * 0.18f + 0.4f) return Paint::solid(kBolt2);
        // Rays at fixed angles, each a little longer or shorter.
        const float a = angle_of(dx, dy);
        for (int k = 0; k < 8; ++k) {
            const float ray = static_cast<float>(k) * 45.0f + 22.5f * hash01(seed, static_cast<std::uint32_t>(k));
            // These two steps give the shorter way round between the angles: a = -10 and ray = 330
            // make 160, then 20.
            float diff = std::abs(a - ray + 180.0f);
            diff = std::abs(std::fmod(diff, 360.0f) - 180.0f);
            const float len = radius * (0.55f + 0.45f * hash01(seed + 1, static_cast<std::uint32_t>(k)));
            // diff * r in radians is a distance along the circle, so a ray's half width is in
            // pixels and narrows from about 1.1 near the core to 0.6 at the tip.
            if (r < len && diff * r / kDegrees < 0.6f + 0.5f * (1 - r / len)) return Paint::along(ramp, 1.0f - 0.6f * r / len);
        }
        return Paint::none();
    };
    return scene_piece(scene, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

Piece dust_piece(Vec centre, float width, std::uint32_t seed, const PaletteArray& pal) {
    const Scene scene = [=](float x, float y) {
        for (int k = 0; k < 5; ++k) {
            const float t = static_cast<float>(k) / 4.0f - 0.5f;
            const float r = 2.2f + 2.0f * hash01(seed, static_cast<std::uint32_t>(k));
            // A puff's circle dips below centre.y, by up to 1.2 for r = 3, and the box that ends
            // at centre.y flattens it on the ground.
            const float cx = centre.x + t * width, cy = centre.y - r * 0.6f - 1.5f * hash01(seed + 3, static_cast<std::uint32_t>(k));
            const float d = std::hypot(x - cx, y - cy) / r;
            // The first puff that holds the point wins, so a lower k lies in front.
            if (d < 1) return Paint::along(kRampStone, 0.9f - 0.5f * d - 0.3f * (y - cy + r) / (2 * r));
        }
        return Paint::none();
    };
    return scene_piece(scene, centre.x - width / 2 - 5, centre.y - 9, centre.x + width / 2 + 5, centre.y, pal);
}

Piece smoke_piece(Vec base, float width, float height, std::uint32_t seed, Ramp ramp, const PaletteArray& pal) {
    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> puffs;
    for (std::uint32_t k = 0; k < 7; ++k) {
        const float t = static_cast<float>(k) / 6.0f;
        const float r = width * (0.32f - 0.18f * t) * (0.8f + 0.4f * hash01(seed, k));
        // The first puff rests on base.y and the last tops out at base.y - height. This needs
        // height to be at least 2 * r, or the later puffs would sink instead of rise.
        puffs.push_back({base.x + (hash01(seed + 1, k) - 0.5f) * width * 0.6f, base.y - r - t * (height - 2 * r), r});
    }
    const Scene scene = [puffs, ramp](float x, float y) {
        for (const auto& p : puffs) {
            const float d = std::hypot(x - p.x, y - p.y) / p.r;
            if (d < 1) return Paint::along(ramp, 0.2f + 0.8f * (1 - d) - 0.3f * (y - p.y + p.r) / (2 * p.r));
        }
        return Paint::none();
    };
    return scene_piece(scene, base.x - width, base.y - height - 2, base.x + width, base.y, pal);
}

Piece shock_piece(Vec centre, float rx, float ry, Ramp ramp, const PaletteArray& pal) {
    const Scene scene = [=](float x, float y) {
        const float dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Just the half of the ring above the ground line is kept.
        if (y > centre.y + 0.5f) return Paint::none();
        if (r > 0.78f && r < 1.0f) return Paint::along(ramp, 0.4f + 0.6f * (r - 0.78f) / 0.22f);
        // Cracks of light rising from the ring.
        const float a = std::abs(x - centre.x);
        for (int k = 0; k < 3; ++k) {
            // For rx = 11 and ry = 3.5 the cracks stand 3.3, 6.05 and 8.8 from the centre and are
            // 12.25, 8.75 and 5.25 tall. As a is a distance, each one shows on both sides.
            const float cx = rx * (0.3f + 0.25f * static_cast<float>(k));
            const float h = ry * (3.5f - static_cast<float>(k));
            // The 0.15 tilts a crack inward as it rises, by 1.5 pixels at a height of 10.
            if (std::abs(a - cx + (centre.y - y) * 0.15f) < 0.7f && y > centre.y - h && y < centre.y)
                return Paint::along(ramp, 0.6f + 0.4f * (y - centre.y + h) / h);
        }
        return Paint::none();
    };
    // 3.6 * ry leaves a little room above the tallest crack, which is 3.5 * ry.
    return scene_piece(scene, centre.x - rx, centre.y - ry * 3.6f, centre.x + rx, centre.y + 1, pal);
}

}  // namespace stormrend_oathfall_pc::demo

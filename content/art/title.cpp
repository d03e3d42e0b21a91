#include "art/title.hpp"

#include <cmath>

#include "art/shapes.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

// Frame 0: night clouds torn by a bolt, lightening towards the gold strip.
Paint banner(float x, float y) {
    static const std::vector<Vec> bolt = [] {
        auto main = bolt_path({188, -2}, {214, 46}, 9, 4.0f, 11);
        return main;
    }();
    static const std::vector<Vec> fork = bolt_path({201, 20}, {176, 40}, 5, 2.5f, 12);
    const float db = std::min(polyline_distance(bolt, x, y), polyline_distance(fork, x, y) + 0.3f);
    if (db < 0.7f) return Paint::solid(kBolt2);
    if (db < 1.6f) return Paint::solid(kBolt1);
    const float v = y / kBannerHeight;
    const float cloud = fbm(x * 0.045f, y * 0.11f, 3, 5);
    const float glow = clamp01(1.0f - std::hypot(x - 205, (y - 22) * 1.6f) / 70.0f);
    const float density = cloud + v * 0.35f - 0.45f;
    if (density > 0) {
        // Cloud body on the storm ramp: lit from the bolt, darker at the bottom of each billow.
        const float shade = fbm(x * 0.045f, (y - 2.5f) * 0.11f, 3, 5) - cloud;
        const float t = clamp01(0.25f + density * 0.9f + glow * 0.55f - shade * 3.0f - v * 0.15f);
        return Paint::along(kRampStorm, t);
    }
    return Paint::along(kRampNight, clamp01(0.3f + v * 0.55f + glow * 0.4f));
}

// Frame 1: a gold rail with teal studs.
Paint strip(float x, float y) {
    const int row = static_cast<int>(y);
    if (row == 0 || row == kStripHeight - 1) return Paint::solid(kInk);
    const float cx = std::fmod(x + 12, 24.0f) - 12;
    if (std::abs(cx) + std::abs(y - 3) < 2.6f) {
        if (std::abs(cx) + std::abs(y - 3) < 1.3f) return Paint::solid(kRune3);
        return Paint::solid(kRune1);
    }
    if (std::abs(cx) + std::abs(y - 3) < 3.4f) return Paint::solid(kInk);
    const float t = row == 1 ? 0.95f : row == 2 ? 0.7f : row == 3 ? 0.5f : 0.2f;
    return Paint::along(kRampGold, t);
}

// Frame 2 (240 by 200, screen rows 120 to 319): sky, mountains, the citadel on its crag.
Paint landscape(float x, float y) {
    static const std::vector<Vec> bolt = bolt_path({138, -4}, {181, 44}, 11, 5.0f, 21);
    static const std::vector<Vec> branch = bolt_path({152, 14}, {120, 34}, 6, 3.0f, 22);
    static const std::vector<Vec> crag = {{150, 200}, {154, 150}, {160, 128}, {166, 112}, {171, 100},
                                          {198, 98},  {204, 110}, {212, 126}, {222, 150}, {232, 200}};
    static const std::vector<Vec> tower = {{172, 101}, {172, 52}, {170, 52}, {170, 46}, {174, 46},
                                           {174, 49},  {177, 49}, {177, 44}, {181, 47}, {184, 43},
                                           {186, 49},  {188, 49}, {188, 46}, {191, 46}, {191, 52},
                                           {189, 52},  {189, 101}};
    static const std::vector<Vec> turret = {{192, 100}, {192, 76}, {190, 76}, {190, 71}, {199, 71},
                                            {199, 76},  {197, 76}, {197, 100}};
    const float db = std::min(polyline_distance(bolt, x, y), polyline_distance(branch, x, y) + 0.4f);
    const float glow = clamp01(1.0f - std::hypot(x - 180, y - 40) / 95.0f);

    // Citadel: stone lit from the bolt on its left faces, one warm window.
    const bool in_tower = inside_polygon(tower, x, y) || inside_polygon(turret, x, y);
    if (in_tower) {
        if (std::abs(x - 180.5f) < 1.6f && y > 62 && y < 69) return Paint::solid(y < 64 ? kEmber4 : kEmber3);
        if (std::abs(x - 194.5f) < 1.0f && y > 82 && y < 86) return Paint::solid(kEmber2);
        const bool lit = !inside_polygon(tower, x - 1.2f, y) && !inside_polygon(turret, x - 1.2f, y);
        if (lit) return Paint::solid(kStorm4);
        const float course = std::fmod(y, 5.0f) < 0.9f ? -0.12f : 0.0f;
        return Paint::along(kRampStone, clamp01(0.15f + glow * 0.45f + course - (x - 172) / 80.0f));
    }
    if (inside_polygon(crag, x, y)) {
        const bool lit = !inside_polygon(crag, x - 1.3f, y - 0.6f);
        if (lit && y < 170) return Paint::solid(kStorm3);
        const float rock = fbm(x * 0.12f, y * 0.12f, 5, 4);
        return Paint::along(kRampNight, clamp01(0.2f + rock * 0.35f + glow * 0.2f - (y - 100) / 300.0f));
    }
    if (db < 0.8f) return Paint::solid(kBolt2);
    if (db < 1.8f) return Paint::solid(kBolt1);
    if (db < 3.2f && y < 48) return Paint::solid(kBolt0);

    // Near hills, then the far range.
    const float near_ridge = 170 - 16 * fbm(x * 0.018f, 0.5f, 8, 3) + (x < 60 ? (60 - x) * 0.25f : 0);
    if (y > near_ridge) {
        const float t = clamp01(0.18f - (y - near_ridge) / 120.0f + fbm(x * 0.1f, y * 0.1f, 9, 3) * 0.12f);
        return Paint::along(kRampNight, t);
    }
    const float far_ridge = 140 - 34 * fbm(x * 0.013f + 3, 0.2f, 4, 4);
    if (y > far_ridge) {
        const bool edge = y < far_ridge + 1.2f;
        const float t = clamp01(0.42f + glow * 0.2f - (y - far_ridge) / 90.0f);
        return edge ? Paint::along(kRampStorm, 0.3f + glow * 0.4f) : Paint::along(kRampNight, t);
    }
    // Sky: black at the top edge (it meets the screen's black), storm light around the bolt,
    // slanting rain in front of the clouds.
    const float v = y / 150.0f;
    const float rain = hash01(static_cast<std::uint32_t>(std::floor(x + y * 0.35f)), 77);
    const float rain_phase = std::fmod(y + hash01(static_cast<std::uint32_t>(std::floor(x + y * 0.35f)), 78) * 40, 40.0f);
    if (y > 20 && rain > 0.93f && rain_phase < 7) return Paint::along(kRampStorm, 0.2f + glow * 0.4f);
    const float cloud = fbm(x * 0.03f, y * 0.07f, 6, 5);
    const float dens = cloud - 0.52f + v * 0.1f;
    if (dens > 0 && y > 8) return Paint::along(kRampStorm, clamp01(dens * 1.8f + glow * 0.6f - 0.05f));
    return Paint::along(kRampNight, clamp01(v * 0.55f + glow * 0.45f - 0.05f));
}

// Frame 3 (44 by 92): the keeper seen from behind, cloak streaming in the wind, blade down.
Paint keeper(float x, float y) {
    static const std::vector<Vec> cloak = {{12, 17}, {26, 17}, {29, 24}, {31, 34}, {36, 44}, {43, 55},
                                           {40, 62}, {43, 70}, {35, 74}, {30, 79}, {22, 80}, {12, 82},
                                           {9, 70},  {10, 50}, {9, 30}};
    static const std::vector<Vec> blade = {{31.5f, 48}, {33.5f, 48}, {38.5f, 88}, {37.5f, 90}, {36.5f, 88}};
    const float head = std::hypot(x - 19, y - 11) - 6.2f;
    const bool in_blade = inside_polygon(blade, x, y);
    const bool guard = y > 45.5f && y < 48 && x > 28 && x < 37;
    const bool grip = std::abs(x - 31.2f) < 1.2f && y > 41 && y < 46;
    const bool legs = y > 78 && y < 91 && ((x > 13 && x < 17.5f) || (x > 20 && x < 24.5f));
    const bool in_cloak = inside_polygon(cloak, x, y);
    if (in_blade) {
        if (std::abs(x - (32.5f + (y - 48) * 0.125f)) < 0.6f && static_cast<int>(y) % 7 < 3 && y < 84)
            return Paint::solid(kRune3);
        return Paint::along(kRampStorm, clamp01(0.95f - (y - 48) / 60.0f));
    }
    if (guard) return Paint::solid(y < 46.5f ? kGold3 : kGold1);
    if (grip) return Paint::solid(kBronze1);
    if (head <= 0) {
        if (head > -1) return Paint::solid(kInk);
        // Hood, lit on its right by the bolt.
        if (std::hypot(x - 19 - 1.2f, y - 11 + 1.0f) - 6.2f > -1.2f && x > 20) return Paint::solid(kCrimson1);
        return Paint::along(Ramp{kCrimson0, 2}, clamp01((x - 13) / 14.0f) * 0.6f);
    }
    if (in_cloak) {
        const bool rim = !inside_polygon(cloak, x + 1.3f, y - 0.8f);
        if (rim) return Paint::solid(kEmber2);
        if (!inside_polygon(cloak, x - 1, y)) return Paint::solid(kInk);
        // Folds: darker grooves running down the cloak.
        const float fold = std::sin(x * 0.9f + y * 0.12f) * 0.5f + 0.5f;
        return Paint::along(Ramp{kCrimson0, 2}, clamp01(fold * 0.6f + (x - 10) / 60.0f));
    }
    if (legs) return Paint::solid(y > 86 ? kInk : kStone0);
    return Paint::none();
}

// Frame 4 (240 by 44): the ledge the keeper stands on, grass bent by the wind, and the dark
// ground the soft-key labels are written over.
Paint ledge(float x, float y) {
    const float top = (x < 112 ? 10 + 4 * fbm(x * 0.08f, 1, 14, 3) : 10 + (x - 112) * 0.22f + 4 * fbm(x * 0.08f, 1, 14, 3));
    // Grass blades leaning right, rooted on the ledge.
    const float blade_seed = hash01(static_cast<std::uint32_t>(std::floor(x * 0.9f)), 31);
    const float blade_len = 3 + blade_seed * 6;
    const float lean = (top - y) * 0.45f;
    const float bx = std::floor(x * 0.9f) / 0.9f;
    if (y < top + 1 && y > top - blade_len && blade_seed > 0.35f && std::abs(x - lean - bx) < 0.55f)
        return Paint::along(kRampMoss, clamp01(0.4f + (top - y) / blade_len * 0.6f));
    if (y < top) return Paint::none();
    if (y < top + 1.2f) return Paint::solid(kMoss2);
    if (y < top + 2.4f) return Paint::solid(kMoss0);
    if (y > 30) return Paint::along(kRampNight, clamp01(0.12f - (y - 30) / 40.0f));
    const float rock = fbm(x * 0.15f, y * 0.2f, 15, 4);
    const bool crack = std::abs(rock - 0.5f) < 0.025f;
    if (crack) return Paint::solid(kInk);
    return Paint::along(kRampStone, clamp01(0.35f * rock - (y - top) / 60.0f));
}

}  // namespace

std::vector<Piece> title_pieces() {
    return {
        piece_at(render(banner, 240, kBannerHeight), -120, 0),
        piece_at(render(strip, 240, kStripHeight), -120, kBannerHeight),
        piece_at(render(landscape, 240, 200), -240, -200),
        piece_at(render(keeper, 44, 92), -200, -112),
        piece_at(render(ledge, 240, 44), -240, -44),
    };
}

}  // namespace stormrend_oathfall_pc::demo

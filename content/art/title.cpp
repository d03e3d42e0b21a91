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
    const float cloud = fbm(x * 0.022f, y * 0.07f, 3, 5);
    const float glow = clamp01(1.0f - std::hypot(x - 205, (y - 22) * 1.4f) / 90.0f);
    const float density = cloud + v * 0.25f - 0.52f;
    if (density > 0) {
        // Cloud bodies on the storm ramp, their undersides lit by the bolt.
        const float above = fbm(x * 0.022f, (y - 3) * 0.07f, 3, 5);
        const float rim = clamp01((above - cloud) * 8.0f);
        const float t = clamp01(0.05f + density * 1.1f + glow * 0.5f + rim * (0.2f + glow * 0.5f));
        return Paint::along(kRampStorm, t);
    }
    return Paint::along(kRampNight, clamp01(0.15f + v * 0.45f + glow * 0.35f));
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
    // heavy clouds lit from below, slanting rain in front of them.
    const float fade = smoothstep(4, 70, y);
    const float v = y / 150.0f;
    const auto column = static_cast<std::uint32_t>(std::floor(x + y * 0.35f));
    const float rain = hash01(column, 77);
    const float rain_phase = std::fmod(y + hash01(column, 78) * 40, 40.0f);
    if (y > 30 && rain > 0.94f && rain_phase < 6) return Paint::along(kRampStorm, (0.15f + glow * 0.45f) * fade);
    const float cloud = fbm(x * 0.016f, y * 0.045f, 6, 7);
    const float dens = (cloud - 0.5f + v * 0.12f) * fade;
    if (dens > 0) {
        const float above = fbm(x * 0.016f, (y - 4) * 0.045f, 6, 7);
        const float rim = clamp01((above - cloud) * 9.0f);  // undersides catch the bolt's light
        return Paint::along(kRampStorm, clamp01(dens * 1.2f + glow * 0.55f * fade + rim * glow * 0.5f));
    }
    return Paint::along(kRampNight, clamp01((v * 0.5f + glow * 0.5f) * fade));
}

// Frame 3 (44 by 92): the keeper seen from behind, hood up, cloak streaming in the wind,
// blade lowered; the bolt to the right rims the figure with cold light.
Paint keeper(float x, float y) {
    static const std::vector<Vec> hood = {{13, 5}, {18, 1}, {23, 3}, {26, 9}, {26, 16}, {12, 16}, {11, 10}};
    static const std::vector<Vec> cloak = {{11, 16}, {27, 16}, {30, 25}, {33, 35}, {38, 44}, {44, 54},
                                           {40, 58}, {44, 66}, {37, 69}, {33, 75}, {26, 76}, {20, 79},
                                           {14, 77}, {9, 78},  {8, 64},  {9, 42},  {8, 26}};
    static const std::vector<Vec> blade = {{31.2f, 48}, {33.8f, 48}, {38.6f, 87}, {37.6f, 90}, {36.4f, 87}};
    auto inside_figure = [](float px, float py) {
        return inside_polygon(hood, px, py) || inside_polygon(cloak, px, py) ||
               (py > 74 && py < 91 && ((px > 13 && px < 17.5f) || (px > 20.5f && px < 25)));
    };
    const bool in_blade = inside_polygon(blade, x, y);
    if (in_blade) {
        if (std::abs(x - (32.5f + (y - 48) * 0.13f)) < 0.6f && static_cast<int>(y) % 6 < 3 && y < 84)
            return Paint::solid(kRune3);
        return Paint::along(kRampStorm, clamp01(1.0f - (y - 48) / 55.0f));
    }
    if (y > 45.5f && y < 48 && x > 27.5f && x < 37.5f) return Paint::solid(y < 46.6f ? kGold3 : kGold1);
    if (std::abs(x - 31.3f) < 1.2f && y > 40.5f && y < 46) return Paint::solid(kBronze1);
    if (std::hypot(x - 31.3f, y - 40) < 1.6f) return Paint::solid(kGold2);
    if (!inside_figure(x, y)) return Paint::none();
    // Outline: ink where the figure ends on the left, cold rim light on the right.
    if (!inside_figure(x + 1.2f, y - 0.7f)) return Paint::solid(kBolt0);
    if (!inside_figure(x - 1.0f, y) || !inside_figure(x, y + 1.0f) || !inside_figure(x, y - 1.0f))
        return Paint::solid(kInk);
    if (inside_polygon(hood, x, y)) {
        // The hood: deep crimson, a seam down its back.
        if (std::abs(x - 18.5f - (y - 2) * 0.05f) < 0.5f && y > 3) return Paint::solid(kCrimson0);
        return Paint::along(Ramp{kCrimson0, 2}, clamp01((x - 12) / 16.0f + 0.2f));
    }
    // Pauldrons with gold rims on the shoulders.
    for (const float cx : {13.0f, 25.0f}) {
        const float e = std::hypot((x - cx) / 4.6f, (y - 18.5f) / 3.0f);
        if (e < 1) return e > 0.72f ? Paint::solid(kGold2) : Paint::along(kRampStone, 0.3f + (x - cx + 4) / 16.0f);
    }
    if (y > 74 && !inside_polygon(cloak, x, y)) {
        if (y > 86) return Paint::solid(kStone0);  // boots
        return Paint::solid(kNight1);
    }
    // Cloak: folds running with the wind, a gold hem.
    float hem = 99;
    for (std::size_t i = 9; i < 15; ++i) hem = std::min(hem, segment_distance(cloak[i], cloak[i + 1], x, y));
    if (hem < 1.6f) return Paint::solid(kGold1);
    const float fold = std::sin(x * 1.1f - y * 0.18f + std::sin(y * 0.09f) * 2) * 0.5f + 0.5f;
    return Paint::along(Ramp{kCrimson0, 2}, clamp01(fold * 0.55f + (x - 8) / 70.0f));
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
    const float rock = fbm(x * 0.07f, y * 0.16f, 15, 4);
    const bool crack = std::abs(rock - 0.5f) < 0.018f;
    if (crack) return Paint::solid(kInk);
    return Paint::along(kRampStone, clamp01(0.32f * rock + 0.05f - (y - top) / 40.0f));
}

}  // namespace

std::vector<Piece> title_pieces() {
    return {
        piece_at(render(banner, 240, kBannerHeight), -120, 0),
        piece_at(render(strip, 240, kStripHeight), -120, kBannerHeight),
        piece_at(render(landscape, 240, 200), -240, -200),
        piece_at(render(keeper, 44, 92), -200, -122),
        piece_at(render(ledge, 240, 44), -240, -44),
    };
}

}  // namespace stormrend_oathfall_pc::demo

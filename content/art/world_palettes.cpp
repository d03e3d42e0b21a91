/*
 * Colours one picture for the three variants of the level world. The variant palettes start as
 * copies of the demo palette and replace whole ramps in place, so an index keeps its role and one
 * low-resolution index image serves all variants. render_world() samples a scene, while
 * world_pixels() enlarges finished pixel art; both fill one HD image per palette, in the order of
 * world_palettes().
 */
#include "art/world_palettes.hpp"

#include <algorithm>
#include <cmath>

namespace stormrend_oathfall_pc::demo {

namespace {

// Writes consecutive entries from first on. The list must be no longer than the ramp, since an
// extra colour would overwrite the entry after it.
void set_ramp(PaletteArray& pal, std::uint8_t first, std::initializer_list<Rgb> colours) {
    std::uint8_t i = first;
    for (const Rgb& c : colours) pal[i++] = c;
}

// 4x4 ordered dither thresholds, centred in (0, 1): the same screen the other phone art uses.
constexpr float kBayer[4][4] = {
    {0.5f / 16, 8.5f / 16, 2.5f / 16, 10.5f / 16},
    {12.5f / 16, 4.5f / 16, 14.5f / 16, 6.5f / 16},
    {3.5f / 16, 11.5f / 16, 1.5f / 16, 9.5f / 16},
    {15.5f / 16, 7.5f / 16, 13.5f / 16, 5.5f / 16},
};

float ramp_pos(const Paint& p) { return std::clamp(p.pos, 0.0f, static_cast<float>(p.ramp.count - 1)); }

}  // namespace

// Ramps not listed here, such as bone, keep their demo colours.
PaletteArray ash_palette() {
    PaletteArray pal = palette();
    set_ramp(pal, kNight0, {{30, 16, 26}, {50, 26, 40}, {76, 38, 54}, {108, 54, 66}, {146, 78, 80}});
    set_ramp(pal, kStorm0, {{52, 42, 44}, {74, 62, 60}, {100, 86, 78}, {132, 116, 100}, {170, 152, 130}, {214, 200, 178}});
    set_ramp(pal, kStone0, {{50, 38, 36}, {78, 60, 52}, {108, 86, 70}, {144, 118, 94}, {182, 154, 122}});
    set_ramp(pal, kMoss0, {{54, 32, 20}, {94, 54, 26}, {138, 82, 34}, {184, 120, 52}});
    set_ramp(pal, kRune0, {{90, 30, 16}, {160, 60, 24}, {222, 120, 40}, {255, 196, 110}});
    set_ramp(pal, kBronze0, {{70, 32, 20}, {150, 78, 50}, {196, 122, 80}});
    return pal;
}

// Unlike the ash palette this one recolours bone and leaves the rune ramp as it is.
PaletteArray frost_palette() {
    PaletteArray pal = palette();
    set_ramp(pal, kNight0, {{10, 22, 40}, {16, 34, 60}, {24, 52, 86}, {36, 74, 116}, {56, 102, 150}});
    set_ramp(pal, kStorm0, {{34, 48, 66}, {50, 70, 94}, {74, 98, 126}, {106, 134, 162}, {146, 176, 200}, {204, 226, 240}});
    set_ramp(pal, kStone0, {{32, 38, 52}, {50, 60, 78}, {74, 88, 108}, {104, 120, 140}, {144, 160, 178}});
    set_ramp(pal, kMoss0, {{14, 48, 52}, {22, 82, 80}, {42, 122, 110}, {90, 176, 150}});
    set_ramp(pal, kBronze0, {{44, 38, 46}, {94, 82, 92}, {138, 126, 134}});
    set_ramp(pal, kBone0, {{196, 210, 222}, {226, 236, 244}, {246, 250, 255}});
    return pal;
}

// The position in the array is the variant number, and WorldArt::hi uses the same order.
std::array<PaletteArray, kWorldVariants> world_palettes() { return {palette(), ash_palette(), frost_palette()}; }

WorldArt render_world(const Scene& scene, int width, int height) {
    const auto pals = world_palettes();
    WorldArt art;
    art.lo = IndexedImage(width, height);
    // The images start out empty and set() ignores points outside an image, so without this sizing
    // every HD pixel would be dropped.
    for (auto& hi : art.hi) hi = ArgbImage(width * kHdScale, height * kHdScale);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Paint p = scene(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (p.transparent()) continue;
            const float pos = ramp_pos(p);
            const int base = static_cast<int>(std::floor(pos));
            // Dither only near the middle between two entries: flat bands with short
            // transitions read as drawn pixel art rather than noise.
            const float frac = smoothstep(0.3f, 0.7f, pos - static_cast<float>(base));
            // At position 2.5 frac is 0.5, which beats 8 of the 16 thresholds, so half the pixels
            // take entry 3 and half entry 2. At 2.2 frac is 0 and all take entry 2.
            art.lo.set(x, y, p.ramp.at(frac > kBayer[y & 3][x & 3] ? base + 1 : base));
        }
    const float step = 1.0f / kHdScale;
    for (int y = 0; y < height * kHdScale; ++y)
        for (int x = 0; x < width * kHdScale; ++x) {
            // HD pixel centres are scaled back to low-resolution units, so both passes see the
            // same scene.
            const Paint p = scene((static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step);
            if (p.transparent()) continue;
            const float pos = ramp_pos(p);
            const int base = static_cast<int>(std::floor(pos));
            // The scene is sampled once outside this loop, so the variants differ in colour but
            // not in shape.
            for (int v = 0; v < kWorldVariants; ++v)
                art.hi[static_cast<std::size_t>(v)].set(
                    x, y, blend(pals[static_cast<std::size_t>(v)], p.ramp.at(base), p.ramp.at(base + 1), pos - static_cast<float>(base)));
        }
    return art;
}

WorldArt world_pixels(const IndexedImage& lo) {
    const auto pals = world_palettes();
    WorldArt art;
    art.lo = lo;
    // Enlarging works on indexes, so one enlarged image can be coloured three times.
    const IndexedImage big = epx(lo, kHdScale);
    for (int v = 0; v < kWorldVariants; ++v) art.hi[static_cast<std::size_t>(v)] = to_argb(big, pals[static_cast<std::size_t>(v)]);
    return art;
}

}  // namespace stormrend_oathfall_pc::demo

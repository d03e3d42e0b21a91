// Procedural pictures: a scene is a function from a point in game pixels to a colour choice.
// The phone sheet samples it once per game pixel and dithers ramp shading onto palette
// entries; the HD sheet samples it sixteen times as densely and blends the same ramps
// smoothly. So the HD art is drawn at its own resolution, never enlarged from the phone art.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/image.hpp"
#include "common/palette.hpp"

namespace stormrend_oathfall_pc::demo {

// A shade on a ramp: `pos` from 0 (first entry) to count - 1 (last). Transparent when
// `ramp.first` is kClear.
struct Paint {
    Ramp ramp{kClear, 1};
    float pos = 0;

    static Paint none() { return {}; }
    static Paint solid(std::uint8_t index) { return {Ramp{index, 1}, 0}; }
    // `t` in [0, 1] across the whole ramp.
    static Paint along(Ramp r, float t) { return {r, t * static_cast<float>(r.count - 1)}; }
    bool transparent() const { return ramp.first == kClear; }
};

using Scene = std::function<Paint(float x, float y)>;

// A picture at both resolutions: `lo` is w x h, `hi` is 4w x 4h.
struct Art {
    IndexedImage lo;
    ArgbImage hi;
};

inline constexpr int kHdScale = 4;

// `pal` recolours the HD picture for a palette-key variant (the phone picture keeps its
// indexes; the key changes their colours).
Art render(const Scene& scene, int width, int height, const PaletteArray& pal = palette());

// Pixel-art pieces (text grids, fonts) get their HD version by the EPX enlargement.
Art from_pixels(const IndexedImage& lo, const PaletteArray& pal = palette());

// Geometry helpers for scenes.
struct Vec {
    float x = 0, y = 0;
};
bool inside_polygon(const std::vector<Vec>& poly, float x, float y);
float segment_distance(Vec a, Vec b, float x, float y);
float polyline_distance(const std::vector<Vec>& line, float x, float y);
// Smooth value noise in [0, 1], deterministic for a seed.
float value_noise(float x, float y, std::uint32_t seed);
float fbm(float x, float y, std::uint32_t seed, int octaves);
// Deterministic hash of integers to [0, 1).
float hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// A jagged bolt from `from` towards `to`, `steps` segments, sideways jitter `spread`.
std::vector<Vec> bolt_path(Vec from, Vec to, int steps, float spread, std::uint32_t seed);
float clamp01(float v);
float smoothstep(float e0, float e1, float v);

}  // namespace stormrend_oathfall_pc::demo

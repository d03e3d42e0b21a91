// The level world's colour variants. The tileset and the decorations are drawn once in the
// demo palette; a level of variant 1 or 2 recolours them with a palette key, so these are the
// colours those keys carry (and the colours the variants' HD sheets are drawn in).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "common/image.hpp"
#include "common/paint.hpp"
#include "common/palette.hpp"

namespace stormrend_oathfall_pc::demo {

// Variant 1, ash and ember: dusky plum skies, scorched stone, rust instead of moss.
PaletteArray ash_palette();
// Variant 2, frost and glass: deep blue skies, slate stone, teal glass instead of moss.
PaletteArray frost_palette();

// The three palettes of the world art, by variant number (0 is the demo palette).
inline constexpr int kWorldVariants = 3;
std::array<PaletteArray, kWorldVariants> world_palettes();

// One picture in the three palettes: the phone picture is shared (a key only changes the
// colours of its indexes), the HD picture is drawn once per palette.
struct WorldArt {
    IndexedImage lo;
    std::array<ArgbImage, kWorldVariants> hi;
};

// Samples a scene once at each resolution and colours the HD samples with every palette.
WorldArt render_world(const Scene& scene, int width, int height);
// Pixel art enlarged for HD and coloured with every palette.
WorldArt world_pixels(const IndexedImage& lo);

}  // namespace stormrend_oathfall_pc::demo

// Effects drawn over the actors: slash arcs, lightning, glowing orbs, sparks, dust and the
// shock ring of a heavy blow. Coordinates are in the actor's space (its position at (0, 0)).
#pragma once

#include <cstdint>

#include "common/paint.hpp"
#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

// A scene drawn over the box (x0, y0)-(x1, y1) of the actor's space, trimmed to its pixels.
Piece scene_piece(const Scene& scene, float x0, float y0, float x1, float y1, const PaletteArray& pal = palette());

// The trail of a swing: a crescent around `centre` from angle `from` to angle `to` (degrees as
// for dir()), thickest at `to`, where the weapon is.
Piece arc_piece(Vec centre, float radius, float from, float to, float thickness, Ramp core = kRampBolt,
                Ramp edge = kRampRune);
// A jagged lightning bolt.
Piece bolt_piece(Vec from, Vec to, float spread, std::uint32_t seed, Ramp glow = kRampRune);
// A glowing ball with a bright core.
Piece glow_piece(Vec centre, float radius, Ramp ramp);
// A star of short rays.
Piece spark_piece(Vec centre, float radius, std::uint32_t seed, Ramp ramp = kRampBolt);
// Puffs of dust along the ground.
Piece dust_piece(Vec centre, float width, std::uint32_t seed, const PaletteArray& pal = palette());
// A column of smoke puffs rising from `base`, `width` wide and `height` tall.
Piece smoke_piece(Vec base, float width, float height, std::uint32_t seed, Ramp ramp,
                  const PaletteArray& pal = palette());
// The flattened ring of a blow on the ground, with cracks of light.
Piece shock_piece(Vec centre, float rx, float ry, Ramp ramp = kRampBolt, const PaletteArray& pal = palette());

}  // namespace stormrend_oathfall_pc::demo

// The stone brute of pack 13 (the big enemy class): its sheet of poses and the palette key
// that turns it into the ember variant.
#pragma once

#include <array>
#include <vector>

#include "common/palette.hpp"
#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

// Frames: 0 idle, 1 and 2 stride, 3 wind-up, 4 slam, 5 hurt. Each frame is anchored at the
// top-left corner of the 40 by 48 box the brute stands in, feet at (20, 48) of the box.
std::vector<Piece> brute_pieces(const PaletteArray& pal = palette());

// The ember variant's palette: the demo palette with the brute's stone and rune ramps
// swapped for scorched rock and fire.
PaletteArray ember_palette();

}  // namespace stormrend_oathfall_pc::demo

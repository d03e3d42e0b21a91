// The enemies of class 13, three creatures of living stone: the stone brute of pack 13 (sprite
// set 13313, the big one; its palette key 13315 makes the ember variant), the bronze colossus
// of pack 14 (14337, bigger, cast in verdigrised bronze with ember runes and horns) and the
// cairn golem of pack 15 (15361, smaller, blue slate overgrown with moss).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/palette.hpp"
#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

// Frames: poses, then effects. Every frame is anchored at the top-left corner of the box the
// creature stands in (40 by 48 for the brute, scaled for the others), feet at the middle of the
// box's bottom edge; brute_box() gives the box.
enum BruteFrame : std::uint32_t {
    kBfIdle, kBfStride0, kBfStride1, kBfWindup, kBfSlam, kBfHurt, kBfKneel, kBfHeap,
    kBfFxShock, kBfFxDust, kBfFxRubble,
    kBruteFrameCount
};

enum class BruteLook { stone, bronze, cairn };

struct BruteBox {
    int width, height;
};
BruteBox brute_box(BruteLook look);

// The stone brute; `pal` colours the HD sheet (the ember variant's palette key).
std::vector<Piece> brute_pieces(const PaletteArray& pal = palette());
std::vector<Piece> brute_pieces(BruteLook look);

// The ember variant's palette: the demo palette with the brute's stone and rune ramps
// swapped for scorched rock and fire.
PaletteArray ember_palette();

}  // namespace stormrend_oathfall_pc::demo

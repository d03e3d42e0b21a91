// The letter shapes all three demo fonts are made from: one hand-drawn proportional pixel
// alphabet (ASCII, the punctuation of six European languages and their accented letters).
#pragma once

#include <cstdint>
#include <vector>

#include "common/image.hpp"

namespace stormrend_oathfall_pc::demo {

// A letter as a 1-bit mask (pixels 0 or 1) in a cell of kCellHeight rows: rows 0-2 hold the
// accents of capitals, capitals stand on rows 3-9 (baseline under row 9), rows 10-11 hold
// descenders. `mask.width` is the letter's ink width; the pen advances width + 1.
struct BaseGlyph {
    std::uint32_t code = 0;
    IndexedImage mask;
};

inline constexpr int kCellHeight = 12;
inline constexpr int kCapTop = 3;
inline constexpr int kBaseline = 10;  // first row below the letters' feet

// Every letter of the alphabet, sorted by code.
const std::vector<BaseGlyph>& base_glyphs();

}  // namespace stormrend_oathfall_pc::demo

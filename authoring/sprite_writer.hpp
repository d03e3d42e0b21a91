// Writers for sprite definition chunks and palette keys.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/rp.hpp"
#include "assets/sprite.hpp"

namespace stormrend_oathfall_pc::authoring {

// The layout word that stores these frames in the fewest bytes: a group whose fields are 0
// in every frame is left out, and every field that fits one byte in every frame (signed for
// fields 0, 1, 6 and 7, unsigned for the others) takes one byte.
std::uint16_t smallest_sprite_layout(const std::vector<Frame>& frames);

// A sprite definition with the smallest layout word.
Bytes write_sprite_def(std::uint32_t image_chunk, const std::vector<Frame>& frames);

// A sprite definition with the given layout word. Throws std::length_error when a value of a
// present field does not fit its width, when an absent field is not 0 in some frame, or when
// the chunk would exceed the 16-bit body length.
Bytes write_sprite_def_with_layout(std::uint32_t image_chunk, std::uint16_t layout,
                                   const std::vector<Frame>& frames);

// A palette key: the replacement PLTE data (RGB triples) and its chunk CRC, big-endian.
Bytes write_palette_key(ByteView palette_rgb);

}  // namespace stormrend_oathfall_pc::authoring

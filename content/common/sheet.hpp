// Sprite sheets: pictures packed into one phone sheet and its HD twin, with the frames of
// the sprite definition that points into them.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/sprite.hpp"
#include "common/paint.hpp"

namespace stormrend_oathfall_pc::demo {

// One frame to be: its picture and where it sits relative to the sprite's position.
struct Piece {
    Art art;
    int anchor_x = 0;
    int anchor_y = 0;
    // The second rectangle of the frame (fonts keep codes and metrics there).
    int aux_x = 0, aux_y = 0, aux_w = 0, aux_h = 0;
};

struct Sheet {
    IndexedImage lo;
    ArgbImage hi;  // exactly kHdScale times the size of lo
    std::vector<Frame> frames;
};

// Packs the pieces in order onto shelves no wider than `max_width`, one transparent pixel
// between neighbours. A piece without pixels becomes a frame of size 0. With `tallest_first`
// the pieces are placed from the tallest down (the frames keep their order), which wastes less
// of the sheet when their heights differ.
Sheet pack_sheet(const std::vector<Piece>& pieces, int max_width, bool tallest_first = false);

// A piece whose anchor puts the picture's top-left corner at (x, y) from the position.
Piece piece_at(Art art, int x, int y);

}  // namespace stormrend_oathfall_pc::demo

namespace stormrend_oathfall_pc::demo {

// The piece trimmed to its opaque pixels (at either resolution), the anchor moved so that
// the picture stays where it was.
Piece cropped(Piece piece);

}  // namespace stormrend_oathfall_pc::demo

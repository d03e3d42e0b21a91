// The three fonts of the shell: body text (sprite set 1031), menu values (1032) and the
// title (1033), each a styled rendering of the one demo alphabet at phone and HD size.
#pragma once

#include <cstdint>
#include <vector>

#include "common/paint.hpp"

namespace stormrend_oathfall_pc::demo {

struct GlyphArt {
    std::uint32_t code = 0;
    Art art;               // the glyph picture, cropped to its inked rows
    int offset_x = 0;      // drawing offset from the pen position, game pixels
    int offset_y = 0;
    int advance = 0;
};

struct FontArt {
    std::vector<GlyphArt> glyphs;  // ascending codes
    int line_height = 0;           // metric of frame 0
    int baseline = 0;              // metric of frame 1
    int default_advance = 0;       // metric of frame 2: characters without a glyph
    bool code_delta = false;       // stored in the code-delta form
};

FontArt body_font();
FontArt value_font();
FontArt title_font();

}  // namespace stormrend_oathfall_pc::demo

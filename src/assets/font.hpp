// Bitmap fonts made from sprite sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/resources.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

struct Font {
    SpriteSet sprites;  // frames rewritten when the set uses the code-delta form

    static Font from_sprite_set(SpriteSet sprite_set);
    const Frame* glyph(std::uint32_t code) const;
    std::int32_t advance(std::uint32_t code) const;
    std::int32_t width(std::string_view text) const;
    void draw(const Graphics& g, Framebuffer& fb, std::string_view text, std::int32_t x, std::int32_t y,
              std::int32_t anchor) const;
};

// What an empty word (from a space that starts a paragraph or a line, or from two spaces) does
// while its line holds nothing yet: the dialogs drop it, the help page starts the line with it, so
// that the next word follows a space.
enum class LeadingSpaces : std::uint8_t { Drop, Keep };

// Text broken into lines: paragraphs at line feeds, words at single spaces (two spaces make an
// empty word). A word joins its line, after a space, while the line stays at most `max_width`
// pixels wide; otherwise it starts the next line, so a word wider than that stands alone. An
// empty paragraph gives an empty line.
std::vector<std::string> wrap_words(const Font& font, std::string_view text, std::int32_t max_width,
                                    LeadingSpaces leading);

// Decodes UTF-8 one scalar value at a time (invalid sequences give U+FFFD).
std::vector<std::uint32_t> utf8_code_points(std::string_view text);

}  // namespace stormrend_oathfall_pc

// Bitmap fonts made from sprite sets.
#pragma once

#include <cstdint>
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

// Decodes UTF-8 one scalar value at a time (invalid sequences give U+FFFD).
std::vector<std::uint32_t> utf8_code_points(std::string_view text);

}  // namespace stormrend_oathfall_pc

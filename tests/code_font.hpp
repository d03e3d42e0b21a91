// A font made in code for tests that draw or measure text: printable ASCII, every glyph a block
// of ink whose height depends on its code (so different texts draw differently), advance 6, the
// space 8 wide and drawn as nothing.
#pragma once

#include <memory>
#include <vector>

#include "assets/font.hpp"

namespace stormrend_oathfall_pc::testing_support {

inline constexpr Pixel kCodeFontInk = 0xFFFFFF00u;
inline constexpr std::int32_t kCodeFontAdvance = 6;
inline constexpr std::int32_t kCodeFontSpace = 8;

inline Font code_font() {
    auto image = Image::from_argb(5, 7, std::vector<Pixel>(35, kCodeFontInk));
    std::vector<Frame> frames;
    for (std::int32_t c = 32; c < 127; ++c) {
        Frame f;
        f.width = c == ' ' ? 0 : 5;
        f.height = 1 + c % 7;
        f.aux_x = c;
        f.aux_w = c == ' ' ? kCodeFontSpace : kCodeFontAdvance;
        f.aux_h = kCodeFontAdvance;  // frame 2's: the advance of characters without a glyph
        frames.push_back(f);
    }
    return Font::from_sprite_set(SpriteSet{frames, std::make_shared<const Image>(std::move(*image))});
}

}  // namespace stormrend_oathfall_pc::testing_support

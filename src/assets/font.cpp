/*
 * Turns a sprite set into a font, then measures, draws and wraps UTF-8 text with it. After
 * loading, aux_x holds a frame's character code and aux_w its advance, and lookup needs the frames
 * in rising order of code. The aux_h of frames 0 to 2 serves as font-wide metrics. Drawing and
 * wrapping both build on the same per-character advance, so they agree on widths.
 */
#include "assets/font.hpp"

#include <algorithm>
#include <utility>

namespace stormrend_oathfall_pc {

Font Font::from_sprite_set(SpriteSet sprite_set) {
    Font font{std::move(sprite_set)};
    auto& frames = font.sprites.frames;
    // Frame 3's 255 marks a font whose anchor fields hold code differences and whose real
    // drawing offsets sit in the second rectangle.
    if (frames.size() > 3 && frames[3].aux_h == 255) {
        // A running sum, with anchor_x as the signed high part and anchor_y as the low byte: after
        // code 65, the pair 0 and 1 gives 66. The 255 marker stays, so a converted set must not
        // pass through here again.
        std::int64_t code = 0;
        for (auto& f : frames) {
            code += std::int64_t{256} * f.anchor_x + (f.anchor_y & 255);
            f.anchor_x = f.aux_x;
            f.anchor_y = f.aux_y;
            f.aux_x = static_cast<std::int32_t>(code);
        }
    }
    return font;
}

const Frame* Font::glyph(std::uint32_t code) const {
    const auto& frames = sprites.frames;
    if (frames.empty()) return nullptr;
    // Lands on the last of equal codes.
    std::size_t size = frames.size();
    std::size_t base = 0;
    while (size > 1) {
        // The last frame with a code not above the wanted one, if any, stays among the `size`
        // frames from base. Five frames shrink to 3, 2, then 1.
        const std::size_t half = size / 2;
        if (std::int64_t{code} >= frames[base + half].aux_x) base += half;
        size -= half;
    }
    return std::int64_t{frames[base].aux_x} == std::int64_t{code} ? &frames[base] : nullptr;
}

std::int32_t Font::advance(std::uint32_t code) const {
    if (const Frame* g = glyph(code)) return g->aux_w;
    // A character without a glyph still moves the pen, though nothing is drawn.
    return sprites.frames.size() >= 3 ? sprites.frames[2].aux_h : 0;
}

std::int32_t Font::width(std::string_view text) const {
    std::int64_t total = 0;
    for (std::uint32_t c : utf8_code_points(text)) total += advance(c);
    return static_cast<std::int32_t>(total);
}

void Font::draw(const Graphics& g, Framebuffer& fb, std::string_view text, std::int32_t x, std::int32_t y,
                std::int32_t anchor) const {
    const auto& frames = sprites.frames;
    // The baseline anchor wins over bottom, and needs the baseline metric of frame 1.
    if (anchor & kAnchorBaseline) {
        if (frames.size() >= 2) y -= frames[1].aux_h;
    } else if ((anchor & kAnchorBottom) && !frames.empty()) {
        y -= frames[0].aux_h;
    }
    // The flag itself is the shift count, as MIDP's HCENTER is 1: a text 25 wide moves left by 12
    // centred, by 25 right-aligned.
    if (anchor & (kAnchorRight | kAnchorHCenter)) {
        // Right moves by the full width, centre (also with both bits) by half of it.
        x -= width(text) >> (anchor & kAnchorHCenter);
    }
    for (std::uint32_t c : utf8_code_points(text)) {
        if (const Frame* f = glyph(c); f && sprites.image) draw_sprite_frame(g, fb, *sprites.image, *f, x, y, 0);
        x += advance(c);
    }
}

std::vector<std::uint32_t> utf8_code_points(std::string_view text) {
    // Repair first, so that what is decoded below is well-formed.
    const std::string clean = utf8_lossy(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    std::vector<std::uint32_t> out;
    out.reserve(clean.size());
    for (std::size_t i = 0; i < clean.size();) {
        const auto b = static_cast<std::uint8_t>(clean[i]);
        std::size_t len = 1;
        std::uint32_t c = b;
        if (b >= 0xF0) {
            len = 4;
            c = b & 0x07u;
        } else if (b >= 0xE0) {
            len = 3;
            c = b & 0x0Fu;
        } else if (b >= 0xC0) {
            len = 2;
            c = b & 0x1Fu;
        }
        // Each further byte adds six bits: C3 A9 gives 3 * 64 + 41 = 233. The repair above keeps i
        // + j inside the string.
        for (std::size_t j = 1; j < len; ++j) c = (c << 6) | (static_cast<std::uint8_t>(clean[i + j]) & 0x3Fu);
        out.push_back(c);
        i += len;
    }
    return out;
}

std::vector<std::string> wrap_words(const Font& font, std::string_view text, std::int32_t max_width,
                                    LeadingSpaces leading) {
    std::vector<std::string> lines;
    // Widths add up character by character, so a line's width is kept as it grows.
    const std::int64_t space_width = font.width(" ");
    std::size_t paragraph_start = 0;
    while (true) {
        const std::size_t paragraph_end = std::min(text.find('\n', paragraph_start), text.size());
        const std::string_view paragraph = text.substr(paragraph_start, paragraph_end - paragraph_start);
        std::string line;
        std::int64_t line_width = 0;
        bool line_has_word = false;
        std::size_t word_start = 0;
        while (true) {
            const std::size_t word_end = std::min(paragraph.find(' ', word_start), paragraph.size());
            const std::string_view word = paragraph.substr(word_start, word_end - word_start);
            const std::int64_t word_width = font.width(word);
            // Under Drop an empty word leaves the line empty, so the next word starts it afresh;
            // under Keep it counts as the first word.
            const bool starts_line = leading == LeadingSpaces::Keep ? !line_has_word : line.empty();
            if (starts_line) {
                line = word;
                line_width = word_width;
                line_has_word = true;
            } else if (line_width + space_width + word_width > max_width) {
                // With a limit of 20, a line of 10 and a space of 4, a word of 6 still joins and
                // one of 7 breaks here, losing the space.
                lines.push_back(std::move(line));
                line = word;
                line_width = word_width;
            } else {
                line += ' ';
                line += word;
                line_width += space_width + word_width;
            }
            if (word_end == paragraph.size()) break;
            word_start = word_end + 1;
        }
        lines.push_back(std::move(line));
        // Tested before stepping on, so a final line feed still gives a last, empty line.
        if (paragraph_end == text.size()) break;
        paragraph_start = paragraph_end + 1;
    }
    return lines;
}

}  // namespace stormrend_oathfall_pc

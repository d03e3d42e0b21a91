// Builds bitmap fonts: glyph bitmaps in, a sprite definition and its palette PNG sheet out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/rp.hpp"
#include "assets/sprite.hpp"

namespace stormrend_oathfall_pc::authoring {

struct GlyphSource {
    std::uint32_t code = 0;             // Unicode scalar value
    std::uint32_t width = 0;            // bitmap size in game pixels; 0 x 0 for a blank (space)
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // width * height pixels 0xAARRGGBB; alpha 0 is transparent
    std::int32_t offset_x = 0;          // top-left of the bitmap relative to the pen
    std::int32_t offset_y = 0;
    std::int32_t advance = 0;           // how far the pen moves after the glyph
};

// A glyph drawn as text: one string per row, `ink` for every character other than ' ' and '.'.
// The bitmap is as wide as the longest row; the advance defaults to that width plus one.
GlyphSource glyph_from_rows(std::uint32_t code, const std::vector<std::string>& rows, std::uint32_t ink,
                            std::int32_t advance = -1);

struct FontMetrics {
    std::int32_t height = 0;           // moved up by this for the bottom anchor
    std::int32_t baseline = 0;         // moved up by this for the baseline anchor
    std::int32_t default_advance = 0;  // advance of characters without a glyph
};

struct FontBuildOptions {
    // Store codes as differences in the anchor fields (needed for codes above 32767, which the
    // plain form's 16-bit code field cannot hold).
    bool code_deltas = false;
    std::uint32_t image_chunk = 0;     // chunk index of the sheet within the pack
    std::uint32_t sheet_width = 128;   // glyphs are packed in rows no wider than this
};

struct BuiltFont {
    Bytes definition;                        // the sprite definition chunk
    Bytes sheet_png;                         // palette PNG (index 0 transparent)
    std::vector<Frame> frames;               // the frames as stored (before any code conversion)
    std::uint32_t sheet_width = 0;
    std::uint32_t sheet_height = 0;
    std::vector<std::uint32_t> sheet_pixels;  // the sheet as 0xAARRGGBB, for HD variants

    // An RGBA PNG of the sheet enlarged `factor` times (4 for the "hd" directory).
    Bytes hd_sheet_png(std::uint32_t factor = 4) const;
};

// Glyphs are sorted by code (stably, so of equal codes the last given is the one found). The
// metrics live in frames 0 to 2, so fonts with fewer glyphs get blank glyphs of code 0 in front
// (also a fourth one for the code-delta marker). Throws std::invalid_argument for glyphs whose
// pixels do not match their size, more than 255 colours, or codes the chosen form cannot hold.
BuiltFont build_font(std::vector<GlyphSource> glyphs, const FontMetrics& metrics, const FontBuildOptions& options = {});

}  // namespace stormrend_oathfall_pc::authoring

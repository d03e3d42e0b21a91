/*
 * Turns glyph bitmaps into a sprite definition and a palette sheet. build_font validates and sorts
 * the glyphs, pads the list so that the metrics have frames to live in, assigns sheet positions,
 * and then copies pixels and fills one frame per glyph in the same order. Only after that are the
 * sheet's colours reduced to palette indices. The frame fields are reused for font data, with a
 * layout that depends on code_deltas. hd_sheet_png works from the ARGB sheet that build_font
 * leaves in the result, so it needs a built font.
 */
#include "font_builder.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "png_writer.hpp"
#include "sprite_writer.hpp"

namespace stormrend_oathfall_pc::authoring {

GlyphSource glyph_from_rows(std::uint32_t code, const std::vector<std::string>& rows, std::uint32_t ink,
                            std::int32_t advance) {
    GlyphSource g;
    g.code = code;
    for (const auto& r : rows) g.width = std::max<std::uint32_t>(g.width, static_cast<std::uint32_t>(r.size()));
    // When every row is empty the height drops to 0 too, giving the 0 x 0 form of a blank glyph.
    g.height = g.width == 0 ? 0 : static_cast<std::uint32_t>(rows.size());
    g.pixels.assign(std::size_t{g.width} * g.height, 0);
    for (std::uint32_t y = 0; y < g.height; ++y) {
        // Runs to the row's own length; the rest of a shorter row keeps the transparent 0 from
        // assign.
        for (std::uint32_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            if (c != ' ' && c != '.') g.pixels[std::size_t{y} * g.width + x] = ink;
        }
    }
    // Any negative advance asks for the default, so a glyph 5 wide advances 6. An explicit 0 is
    // kept.
    g.advance = advance < 0 ? static_cast<std::int32_t>(g.width) + 1 : advance;
    return g;
}

Bytes BuiltFont::hd_sheet_png(std::uint32_t factor) const {
    if (factor == 0) throw std::invalid_argument("font: HD factor 0");
    const std::uint32_t w = sheet_width * factor, h = sheet_height * factor;
    std::vector<std::uint32_t> big(std::size_t{w} * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            // Integer division repeats each source pixel: at factor 4, columns 0 to 3 read source
            // column 0 and column 4 reads source column 1.
            big[std::size_t{y} * w + x] = sheet_pixels[std::size_t{y / factor} * sheet_width + x / factor];
        }
    }
    return write_png_argb(w, h, big);
}

BuiltFont build_font(std::vector<GlyphSource> glyphs, const FontMetrics& metrics, const FontBuildOptions& options) {
    for (const auto& g : glyphs) {
        // The copy into the sheet indexes pixels by width and height alone, so a mismatch has to
        // be caught before it.
        if (g.pixels.size() != std::size_t{g.width} * g.height) {
            throw std::invalid_argument("font: glyph " + std::to_string(g.code) + " pixels do not match its size");
        }
        if (g.code > 0x10FFFF) throw std::invalid_argument("font: code above U+10FFFF");
        if (!options.code_deltas && g.code > 32767) {
            throw std::invalid_argument("font: code " + std::to_string(g.code) + " needs the code-delta form");
        }
    }
    // Lookup is a binary search by code.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const GlyphSource& a, const GlyphSource& b) { return a.code < b.code; });
    const std::size_t needed = options.code_deltas ? 4 : 3;
    // Code 0 is the lowest possible, so blanks in front keep the order sorted. With code deltas, a
    // single glyph gets three blanks and ends up in frame 3.
    if (glyphs.size() < needed) glyphs.insert(glyphs.begin(), needed - glyphs.size(), GlyphSource{});

    BuiltFont out;
    // Shelf packing: left to right, a new row when the next glyph would pass the sheet width.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places(glyphs.size());
    std::uint32_t x = 0, y = 0, row = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        if (g.width == 0 || g.height == 0) continue;
        // With a limit of 128, widths 60, 60 and 20 put the third glyph on a new row, because 120
        // + 20 passes 128. The x > 0 test lets a glyph wider than the limit be placed at the start
        // of a row instead of leaving an empty row behind.
        if (x > 0 && x + g.width > options.sheet_width) {
            y += row;
            x = 0;
            row = 0;
        }
        places[i] = {x, y};
        x += g.width;
        row = std::max(row, g.height);
        // The sheet is as wide as its widest row, not as wide as the limit.
        out.sheet_width = std::max(out.sheet_width, x);
    }
    out.sheet_height = y + row;
    // A PNG needs at least one pixel.
    out.sheet_width = std::max(out.sheet_width, 1u);
    out.sheet_height = std::max(out.sheet_height, 1u);
    out.sheet_pixels.assign(std::size_t{out.sheet_width} * out.sheet_height, 0);

    std::int64_t previous = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        const bool drawn = g.width != 0 && g.height != 0;
        Frame f;
        if (drawn) {
            f.src_x = static_cast<std::int32_t>(places[i].first);
            f.src_y = static_cast<std::int32_t>(places[i].second);
            f.width = static_cast<std::int32_t>(g.width);
            f.height = static_cast<std::int32_t>(g.height);
            for (std::uint32_t gy = 0; gy < g.height; ++gy) {
                for (std::uint32_t gx = 0; gx < g.width; ++gx) {
                    out.sheet_pixels[std::size_t{places[i].second + gy} * out.sheet_width + places[i].first + gx] =
                        g.pixels[std::size_t{gy} * g.width + gx];
                }
            }
        }
        f.aux_w = g.advance;
        if (options.code_deltas) {
            // The sort makes every delta zero or positive. It is split into a high part and a low
            // byte: a step of 300 is stored as 1 and 44, since 256 + 44 = 300. The anchors are
            // then taken, so the offsets move to the aux fields.
            const std::int64_t delta = std::int64_t{g.code} - previous;
            previous = g.code;
            f.anchor_x = static_cast<std::int32_t>(delta >> 8);
            f.anchor_y = static_cast<std::int32_t>(delta & 255);
            f.aux_x = g.offset_x;
            f.aux_y = g.offset_y;
        } else {
            f.anchor_x = g.offset_x;
            f.anchor_y = g.offset_y;
            f.aux_x = static_cast<std::int32_t>(g.code);
        }
        out.frames.push_back(f);
    }
    // The padding above guarantees these frames exist, including frame 3 in the delta form.
    out.frames[0].aux_h = metrics.height;
    out.frames[1].aux_h = metrics.baseline;
    out.frames[2].aux_h = metrics.default_advance;
    if (options.code_deltas) out.frames[3].aux_h = 255;

    // Palette index 0 is the transparent background; every other colour (alpha included) gets its own.
    std::map<std::uint32_t, std::uint8_t> index_of;
    Bytes palette{0, 0, 0};
    Bytes trns{0};
    Bytes indices(out.sheet_pixels.size(), 0);
    for (std::size_t i = 0; i < out.sheet_pixels.size(); ++i) {
        const std::uint32_t p = out.sheet_pixels[i];
        if ((p >> 24) == 0) {
            // Leftover colour under alpha 0 is cleared, so all transparent pixels are equal in the
            // ARGB sheet as well.
            out.sheet_pixels[i] = 0;
            continue;
        }
        // The next index is the map's size before insertion plus one, so the first colour gets 1.
        // A 256th colour would wrap to 0, but the size check throws before that index is used.
        auto [it, fresh] = index_of.emplace(p, static_cast<std::uint8_t>(index_of.size() + 1));
        if (fresh) {
            if (index_of.size() > 255) throw std::invalid_argument("font: more than 255 colours");
            palette.push_back(static_cast<std::uint8_t>(p >> 16));
            palette.push_back(static_cast<std::uint8_t>(p >> 8));
            palette.push_back(static_cast<std::uint8_t>(p));
            trns.push_back(static_cast<std::uint8_t>(p >> 24));
        }
        indices[i] = it->second;
    }
    out.definition = write_sprite_def(options.image_chunk, out.frames);
    out.sheet_png = write_png_palette(out.sheet_width, out.sheet_height, indices, palette, trns);
    return out;
}

}  // namespace stormrend_oathfall_pc::authoring

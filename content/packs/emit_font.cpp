#include <stdexcept>

#include "font_builder.hpp"
#include "packs/emit.hpp"

namespace stormrend_oathfall_pc::demo {

void add_font(PackSet& packs, std::uint32_t def_id, std::uint32_t sheet_id, const FontArt& font) {
    std::vector<authoring::GlyphSource> glyphs;
    for (const auto& g : font.glyphs) {
        authoring::GlyphSource src;
        src.code = g.code;
        src.width = static_cast<std::uint32_t>(g.art.lo.width);
        src.height = static_cast<std::uint32_t>(g.art.lo.height);
        src.pixels = to_argb(g.art.lo, palette()).pixels;
        src.offset_x = g.offset_x;
        src.offset_y = g.offset_y;
        src.advance = g.advance;
        glyphs.push_back(std::move(src));
    }
    authoring::FontBuildOptions options;
    options.code_deltas = font.code_delta;
    options.image_chunk = resource_chunk(sheet_id);
    options.sheet_width = 128;
    const auto built = authoring::build_font(std::move(glyphs), {font.line_height, font.baseline, font.default_advance},
                                             options);
    // The builder keeps the glyph order (they come sorted by code), so frame i is glyph i:
    // the HD sheet places each glyph's HD picture where the phone sheet has it.
    if (built.frames.size() != font.glyphs.size()) throw std::logic_error("font: frames do not match the glyphs");
    ArgbImage hd(static_cast<int>(built.sheet_width) * kHdScale, static_cast<int>(built.sheet_height) * kHdScale);
    for (std::size_t i = 0; i < font.glyphs.size(); ++i)
        hd.blit(font.glyphs[i].art.hi, built.frames[i].src_x * kHdScale, built.frames[i].src_y * kHdScale);
    packs.put(def_id, built.definition, kFlagSpriteDef);
    packs.put(sheet_id, built.sheet_png, kFlagPng);
    packs.put_hd(sheet_id, 0, hd_png(hd));
}

}  // namespace stormrend_oathfall_pc::demo

// Turning demo pictures, fonts, menus and scores into chunks with the authoring writers.
#pragma once

#include <cstdint>

#include "common/sheet.hpp"
#include "fonts/fonts.hpp"
#include "menu/menu.hpp"
#include "music/score.hpp"
#include "packs/pack_set.hpp"

namespace stormrend_oathfall_pc::demo {

// Palette PNG of a phone picture: the whole demo palette, index 0 transparent.
Bytes palette_png(const IndexedImage& image);
// zlib level of the HD sheets. The actors' sheets, mostly transparent and the largest of all,
// use kQuickHdLevel: about twice as fast, for files a fifth larger.
inline constexpr int kHdLevel = 6;
inline constexpr int kQuickHdLevel = 3;

// RGBA PNG of an HD picture.
Bytes hd_png(const ArgbImage& image, int level = kHdLevel);

// A sprite definition at `def_id` naming the sheet chunk `sheet_id` (same pack), the sheet,
// and the HD sheet hd/<sheet_id>_0.png.
void add_sprite_set(PackSet& packs, std::uint32_t def_id, std::uint32_t sheet_id, const Sheet& sheet,
                    int hd_level = kHdLevel);
// An actor's sprite set: the pieces packed tallest first, the HD sheet at the quick level.
void actor_sprites(PackSet& packs, std::uint32_t def_id, std::uint32_t sheet_id, const std::vector<Piece>& pieces,
                   int sheet_width);
// A palette key at `key_id` recolouring the sheet at `sheet_id` to `colours`, and its HD sheet
// hd/<sheet_id>_<key_id>.png drawn in those colours.
void add_palette_key(PackSet& packs, std::uint32_t key_id, std::uint32_t sheet_id, const PaletteArray& colours,
                     const Sheet& recoloured, int hd_level = kHdLevel);

// A font: its glyphs packed into a sheet with the metrics in frames 0 to 2 (and the
// code-delta marker in frame 3 when the font asks for it).
void add_font(PackSet& packs, std::uint32_t def_id, std::uint32_t sheet_id, const FontArt& font);

Bytes menu_chunk(const std::vector<MenuEntry>& menu);
Bytes midi_file(const Score& score);

}  // namespace stormrend_oathfall_pc::demo

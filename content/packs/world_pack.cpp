// The level world's art: the tileset image with its two palette keys, and the static
// decorations (animation set, sprite set and keys). Every variant gets its own HD sheet.
#include "anim_writer.hpp"
#include "art/decorations.hpp"
#include "art/tileset.hpp"
#include "art/world_palettes.hpp"
#include "packs/builders.hpp"
#include "packs/emit.hpp"
#include "packs/ids.hpp"
#include "png_writer.hpp"
#include "sprite_writer.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

Bytes key_bytes(const PaletteArray& colours) {
    Bytes rgb;
    for (const auto& c : colours) rgb.insert(rgb.end(), {c.r, c.g, c.b});
    return authoring::write_palette_key(rgb);
}

// The world's HD sheets are flat-shaded tiles and sprites: unfiltered rows at level 4 come out
// within a few percent of the slowest setting in a third of the time.
Bytes world_hd_png(const ArgbImage& image) {
    return authoring::write_png_argb(static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                                     image.pixels, {authoring::PngRowFilter::none, 4});
}

// A phone sheet, its HD sheet, and the two variant keys with their HD sheets.
void put_world_sheet(PackSet& packs, std::uint32_t sheet_id, const IndexedImage& lo,
                     const std::array<ArgbImage, kWorldVariants>& hi, std::uint32_t ash_key, std::uint32_t frost_key) {
    const auto pals = world_palettes();
    packs.put(sheet_id, palette_png(lo), kFlagPng);
    packs.put_hd(sheet_id, 0, world_hd_png(hi[0]));
    packs.put(ash_key, key_bytes(pals[1]), kFlagPaletteKey);
    packs.put_hd(sheet_id, ash_key, world_hd_png(hi[1]));
    packs.put(frost_key, key_bytes(pals[2]), kFlagPaletteKey);
    packs.put_hd(sheet_id, frost_key, world_hd_png(hi[2]));
}

// Action k shows decoration k: one timeline frame holding sprite frame k at the position
// (the frame's anchor places the picture).
Bytes decoration_anim(std::size_t count) {
    authoring::AnimSetSource set;
    const std::uint32_t hold = set.duration(1000);
    for (std::size_t k = 0; k < count; ++k) {
        authoring::AnimFrameTableSource table;
        table.pieces.push_back({static_cast<std::uint32_t>(k), 0, 0, 0});
        set.tables.push_back(table);
        authoring::AnimActionSource action;
        action.loops = 0;
        action.frames.push_back({static_cast<std::uint32_t>(k), hold, 0, 0, 0, 0});
        set.actions.push_back(action);
    }
    return authoring::write_anim_set(set);
}

}  // namespace

void build_world_pack(PackSet& packs) {
    const WorldArt tiles = tileset_art();
    put_world_sheet(packs, ids::kTileset, tiles.lo, tiles.hi, ids::kTilesetAshKey, ids::kTilesetFrostKey);

    const DecorationSheet decor = decoration_sheet();
    packs.put(ids::kDecorAnim, decoration_anim(decor.frames.size()), kFlagAnimSet);
    packs.put(ids::kDecorDef, authoring::write_sprite_def(resource_chunk(ids::kDecorSheet), decor.frames), kFlagSpriteDef);
    put_world_sheet(packs, ids::kDecorSheet, decor.lo, decor.hi, ids::kDecorAshKey, ids::kDecorFrostKey);
}

}  // namespace stormrend_oathfall_pc::demo

#include "art/brute.hpp"
#include "packs/builders.hpp"
#include "packs/emit.hpp"
#include "packs/ids.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

constexpr int kSheetWidth = 220;

}  // namespace

void build_brute_pack(PackSet& packs) {
    // The sheet must stay small enough to sit above the poses in the render test's frame (drawn
    // at (20, 10), the poses from y 110).
    add_sprite_set(packs, ids::kBruteDef, ids::kBruteSheet, pack_sheet(brute_pieces(), kSheetWidth), kQuickHdLevel);
    add_palette_key(packs, ids::kBruteEmberKey, ids::kBruteSheet, ember_palette(),
                    pack_sheet(brute_pieces(ember_palette()), kSheetWidth), kQuickHdLevel);
    packs.put(ids::kBruteAnim, stone_brute_anims(), kFlagAnimSet);
}

}  // namespace stormrend_oathfall_pc::demo

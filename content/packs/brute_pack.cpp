#include "art/brute.hpp"
#include "packs/builders.hpp"
#include "packs/emit.hpp"
#include "packs/ids.hpp"

namespace stormrend_oathfall_pc::demo {

void build_brute_pack(PackSet& packs) {
    // The sheet must stay small enough to sit above the poses in the render test's frame.
    add_sprite_set(packs, ids::kBruteDef, ids::kBruteSheet, pack_sheet(brute_pieces(), 200));
    add_palette_key(packs, ids::kBruteEmberKey, ids::kBruteSheet, ember_palette(),
                    pack_sheet(brute_pieces(ember_palette()), 200));
    // Chunk 0, the brute's animation set, comes with the actors; until then it is empty.
    packs.put(ids::kBruteAnim, {}, kFlagReserved);
}

}  // namespace stormrend_oathfall_pc::demo

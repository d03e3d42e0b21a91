// The builders of each part of the demo pack directory.
#pragma once

#include "packs/pack_set.hpp"

namespace stormrend_oathfall_pc::demo {

void build_language_packs(PackSet& packs);  // packs 10, 12, 29, 30, 32, 33
void build_shell_pack(PackSet& packs);      // pack 1: menu, fonts, interface art, songs
void build_brute_pack(PackSet& packs);      // pack 13
void build_player_pack(PackSet& packs);     // pack 28
void build_thrall_packs(PackSet& packs);    // packs 4 and 18: enemy class 11
void build_wisp_packs(PackSet& packs);      // packs 16 and 17: enemy class 12
void build_golem_packs(PackSet& packs);     // packs 14 and 15: enemy class 13 (the brute is pack 13)
void build_prop_packs(PackSet& packs);      // packs 2, 5, 6, 7 and the orbs of pack 1
void build_world_pack(PackSet& packs);      // packs 2 and 3: the tileset and the decorations
void build_level_packs(PackSet& packs);     // pack 9 chunks 0 and 1, packs 19 to 27 chunk 0

// The stone brute's animation set (pack 13 chunk 0), laid out like the other class-13 sets.
Bytes stone_brute_anims();

// Everything make-demo-packs writes.
PackSet build_all();

}  // namespace stormrend_oathfall_pc::demo

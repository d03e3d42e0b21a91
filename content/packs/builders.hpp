// The builders of each part of the demo pack directory.
#pragma once

#include "packs/pack_set.hpp"

namespace stormrend_oathfall_pc::demo {

void build_language_packs(PackSet& packs);  // packs 10, 12, 29, 30, 32, 33
void build_shell_pack(PackSet& packs);      // pack 1: menu, fonts, interface art, songs
void build_brute_pack(PackSet& packs);      // pack 13
void build_player_pack(PackSet& packs);     // pack 28
void build_thrall_packs(PackSet& packs);    // packs 4 and 18: enemy class 11

// Everything make-demo-packs writes.
PackSet build_all();

}  // namespace stormrend_oathfall_pc::demo

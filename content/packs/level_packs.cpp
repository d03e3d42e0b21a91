// The level chunks: the arena and the first level in pack 9, the other nine levels as chunk 0 of
// packs 19 to 27.
#include "levels/levels.hpp"
#include "packs/builders.hpp"

namespace stormrend_oathfall_pc::demo {

void build_level_packs(PackSet& packs) {
    for (const auto& level : levels::all_levels()) packs.put(level.id, levels::build_level(level), kFlagReserved);
}

}  // namespace stormrend_oathfall_pc::demo

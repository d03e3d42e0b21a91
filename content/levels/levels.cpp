/*
 * Calls each level's builder once, so list positions 0 to 9 equal the level numbers in the header.
 */
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

std::vector<LevelSource> all_levels() {
    return {drowned_gate(),  emberfall_road(), hollow_bell(),     glass_marsh(), ironroot_mines(), stormwatch(),
            ashen_library(), bridge_of_oaths(), riven_spire(), thunder_crown(), arena()};
}

}  // namespace stormrend_oathfall_pc::demo::levels

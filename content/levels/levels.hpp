// The demo levels, one file each: the map, its legend, what stands where.
#pragma once

#include <vector>

#include "art/decorations.hpp"
#include "art/tileset.hpp"
#include "levels/level_source.hpp"
#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo::levels {

LevelSource drowned_gate();     // 9217, level 0
LevelSource emberfall_road();   // 19456, level 1
LevelSource hollow_bell();      // 20480, level 2
LevelSource glass_marsh();      // 21504, level 3
LevelSource ironroot_mines();   // 22528, level 4
LevelSource stormwatch();       // 23552, level 5
LevelSource ashen_library();    // 24576, level 6
LevelSource bridge_of_oaths();  // 25600, level 7
LevelSource riven_spire();      // 26624, level 8
LevelSource thunder_crown();    // 27648, level 9
LevelSource arena();            // 9216

// Every level, the arena last.
std::vector<LevelSource> all_levels();

// The story's scripts as trigger tiles.
inline Thing script(story::Lines lines) { return script(Script{lines.start, lines.count}); }
inline Thing boss_bar(story::Lines lines) { return boss_bar(Script{lines.start, lines.count}); }

}  // namespace stormrend_oathfall_pc::demo::levels

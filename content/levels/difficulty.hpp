// The difficulty curve: the health and damage of each level's foes by class, in one place.
//
// What the numbers mean in play: the player has 1024 health (192 more for each Heart of the
// Warden). A foe's blow takes twice its damage, every fourth blow (the strong one) four times; a
// big heavy foe's blows take its damage once and twice, and it has four times the health
// written here. Light foes swing every 0.7 s, medium ones every 0.7 s, heavy ones every 0.9 s,
// so a player who stands in front of one foe loses about 3.3 × damage a second to a light or
// medium foe, 2.7 × damage to a heavy one and 1.3 × damage to a big one. The blades deal 2, 2,
// 4 and 4 through a combo (the hammer 4, 10 and 10).
#pragma once

#include <array>
#include <cstdint>

#include "levels/level_source.hpp"

namespace stormrend_oathfall_pc::demo::levels {

struct ClassNumbers {
    std::uint32_t health = 0;
    std::uint32_t damage = 0;
};

struct LevelFoes {
    ClassNumbers light, medium, heavy, big;
};

// Level numbers 0 to 9, then the arena. Standing still in front of one light foe costs the
// player's 1024 health in about 31 s in the first level, 22 s in the second and 16 s in the
// third, and in 12 to 15 s from the fifth on, where foes come in groups. A blow of 51 or more
// throws the player back (the strong blows from the second level on), so a foe's damage stays at
// 25 or below and a big foe's at 50 or below: the ordinary blows only make her flinch.
inline constexpr std::array<LevelFoes, 11> kFoes = {{
    {{8, 10}, {}, {}, {}},                          // 0 Drowned Gate
    {{8, 14}, {}, {}, {}},                          // 1 Emberfall Road
    {{10, 20}, {}, {}, {}},                         // 2 Hollow Bell
    {{10, 22}, {}, {}, {}},                         // 3 Glass Marsh
    {{10, 22}, {16, 22}, {26, 24}, {14, 44}},       // 4 Ironroot Mines
    {{12, 23}, {18, 23}, {28, 25}, {}},             // 5 Stormwatch
    {{12, 24}, {18, 24}, {30, 25}, {}},             // 6 Ashen Library
    {{12, 24}, {20, 25}, {32, 25}, {16, 46}},       // 7 Bridge of Oaths
    {{14, 25}, {22, 25}, {34, 25}, {16, 48}},       // 8 Riven Spire
    {{14, 25}, {24, 25}, {36, 25}, {60, 50}},       // 9 Thunder Crown (the big one is Caldus)
    {{10, 20}, {16, 22}, {24, 24}, {12, 40}},       // the arena
}};
inline constexpr std::size_t kArenaFoes = 10;

// The spec with the health and damage of the table.
inline EnemySpec with(ClassNumbers numbers, EnemySpec spec) {
    spec.health = numbers.health;
    spec.damage = numbers.damage;
    return spec;
}

}  // namespace stormrend_oathfall_pc::demo::levels

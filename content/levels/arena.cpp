// The arena (resource 9216): an open hall and foes of every class, which come back after a
// while. There are no triggers: the arena run skips scripts, waystones and collectibles.
//
// Raiders at both ends of the floor and on the two raised platforms, seers in the middle, golems
// in the corners and a brute on the east platform. The delays are staggered so that the hall
// refills while the player fights.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

LevelSource arena() {
    using namespace tile;
    LevelSource l;
    l.id = 9216;
    l.name = "Arena";
    l.intro = story::kIntroArena;
    l.marker_ground = 'b';
    l.rows = {
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbFbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbTbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbTbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbnbbbbb|bbbbbnbbbbbbnbbbbb|bbbbbnbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbcbubb|bbbbbbbbbbbbbbbbbb|bbGbdbbbbbbbZZ",
        "ZZbbbbbSSSSSSb|bTbbbbbbbbbbbbbbTb|bSSSSSSbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbZZ",
        "ZZbbgabbbbbbbb|bbsbbbbBPbBbbbbtbb|bbbbbbbbebhbZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
    };
    l.legend = {
        {'b', {weighted({{kBrickBack, 8}, {kBrickBack2, 4}, {kBrickBackCracked, 2}})}},
        {'n', {{kWindow}}},
        {'|', {{kBackPillar}}},
        {'Z', {{kBrick2, kBrick}}},
        {'S', {{kStone, kStoneSquare}, {kFloorTop}, {}, {}, {kCeiling}}},
    };
    l.marks = {
        {'P', {spawn()}},
        {'a', {light(with(kFoes[kArenaFoes].light, {.orbs = 10, .lives = 7, .delay = 4, .patrols = true}))}},
        {'e', {light(with(kFoes[kArenaFoes].light, {.orbs = 10, .lives = 7, .delay = 5, .patrols = true, .face_left = true}))}},
        {'c', {light(with(kFoes[kArenaFoes].light, {.orbs = 10, .lives = 7, .delay = 7}))}},
        {'d', {light(with(kFoes[kArenaFoes].light, {.orbs = 10, .lives = 7, .delay = 8, .face_left = true}))}},
        {'s', {medium(with(kFoes[kArenaFoes].medium, {.orbs = 20, .lives = 7, .delay = 6, .patrols = true}))}},
        {'t', {medium(with(kFoes[kArenaFoes].medium, {.orbs = 20, .lives = 7, .delay = 9, .patrols = true, .face_left = true}))}},
        {'u', {medium(with(kFoes[kArenaFoes].medium, {.orbs = 20, .lives = 7, .delay = 11}))}},
        {'g', {heavy(with(kFoes[kArenaFoes].heavy, {.orbs = 30, .lives = 7, .delay = 10}))}},
        {'h', {heavy(with(kFoes[kArenaFoes].heavy, {.orbs = 30, .lives = 7, .delay = 12, .face_left = true}))}},
        {'G', {heavy(with(kFoes[kArenaFoes].big, {.orbs = 50, .lives = 7, .delay = 15, .face_left = true, .big = true}))}},
        {'T', {deco(decor::kTorch)}},
        {'F', {deco(decor::kBanner)}},
        {'B', {deco(decor::kBrazier)}},
    };
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

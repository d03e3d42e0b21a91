// The tenth and last level (resource 27648, drawn in the frost colours), the Thunder Crown:
// the Oathbreaker, his boss bar, the scripted duel and the finisher, and the ending.
//
// The pass to the peak is sealed by a gate whose lever stands before it, with a seer, a raider
// and a golem on the way. Vines climb to the plateau of the crown hall. Entering the hall starts
// the duel: Caldus speaks, the two trade blows (the level's action tables), and the fight begins;
// on the hall floor the boss bar shows. Caldus is big and rooted, strong enough that the finisher
// (Down beside him, then the keys the signs ask for) is the way to end him. He stands on the
// chain of the gate that closes the hall (a wall of gold above it reaches the roof): Down beside
// the chain seizes him while he lives, so the gate opens only once he has fallen. Beyond it the
// altar of the crown and the ending.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

LevelSource thunder_crown() {
    using namespace tile;
    LevelSource l;
    l.id = 27648;
    l.name = "Thunder Crown";
    l.intro = story::intro(9);
    // The duel: Wren blocks, answers and strikes; Caldus swings twice and reels.
    l.cutscene_player = {27, 28, 54, 55, 60};
    l.cutscene_enemy = {6, 5, 4, 4, 8};
    l.rows = {
        "..........................................................................................................RRRR",
        "................................................................,,,.......................................RRRR",
        ".....,,,.............................................................................................,,,..RRRR",
        "........................................,,,...............................................................RRRR",
        "......................................................................................,,,.................RRRR",
        "......................,,,.................................................................................RRRR",
        "..........................................................................................................RRRR",
        "............................................................ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ.............RRRR",
        "............................................................|...F...|...F...|...F...|...F...Z.............RRRR",
        "............................................................|.......|.......|.......|.......Z.............RRRR",
        "............................................................|.......|.......|.......|.......Z.............RRRR",
        "............................................................|.......|.......|.......|.......Z.............RRRR",
        "............................................................|.......|.......|.......|.......Z.............RRRR",
        "............................................................|.......|.......|.......|.......Z.............RRRR",
        "............................................................|.......|.......|.......|.......Z.............RRRR",
        "............................................................|.......|.......|.......|.......Z.............RRRR",
        "............................................................|.......|.......|.......|.......Z.............RRRR",
        "............................................................|.......|.......|.......|.....................RRRR",
        "............................................................|.......|.......|.......|.....................RRRR",
        "...............................................Cx...s...B...|.22@@@@@K@@@@@@@@@@@@@@@@@@B@@4G@@@..33A3.Y..RRRR",
        "............................RRR.............vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "............................RRR.............vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "............................RRR.............vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "............................RRR.............vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "............................RRR.............vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "............................RRR.............vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "............................RRR.............vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "....................mmmm....RRRmm...........vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "...................mmmmmmmmmRRRmmmm.........vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "..................mmmmmmmmmmRRRmmmmm........vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        ".................mmmmmmmmmmmRRRmmmmmm.......vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "m...............mmmmmmmmmmmmRRRmmmmmm.......vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmm.....mmmmmmmmmmmmmRRRmmmmmmmm.....vRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmmmmmmmmmmmmmmmmRRRmmmmmmmmmm.mmvRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmmmmmmmmmmmmmmmmRRRmmmmmmmmmmmmmvRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmvRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmvRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmPmmtmm1mmtmsmmmmmammmmLmmmDmmmCmmmgmmm>mmvRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############################################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############################################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############################################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############################################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############################################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############################################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
    };
    l.legend = {
        {'.', {weighted({{kSky, 40}, {kSkyStars, 6}, {kSkyRain, 3}, {kSkyBolt, 1}})}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'m', {{kHillFill, kHillFill, kHillFill, kHillFill}, {kHillTop}}},
        {'#', {weighted({{kEarth, 6}, {kEarth2, 3}, {kEarthRoots, 1}}), {kGrassTop}, {kGrassTopL}, {kGrassTopR}}},
        {'R', {weighted({{kCaveRock, 6}, {kCaveRock2, 3}, {kRuneStone, 1}}), {kCaveTop}}},
        {'v', {{kVine, kVine2}}},
        {'|', {{kBackPillar}}},
        {'Z', {{kGoldBlock}}},
    };
    l.marks = {
        {'P', {spawn()}},
        {'1', {script(story::kCrownApproach)}},
        {'2', {script(story::kCrownDuel)}},
        {'@', {boss_bar(story::kCrownBar)}},
        {'3', {script(story::kCrownEnding)}},
        {'A', {script(story::kCrownEnding), deco(decor::kAltar, 0)}},
        {'C', {checkpoint()}},
        {'L', {lever({1})}},
        {'D', {door(1, 0, false)}},
        {'s', {medium(with(kFoes[9].medium, {.orbs = 30, .patrols = true, .face_left = true}))}},
        {'a', {light(with(kFoes[9].light, {.orbs = 12, .patrols = true, .face_left = true}))}},
        {'g', {heavy(with(kFoes[9].heavy, {.orbs = 40, .face_left = true}))}},
        // Caldus stands on the chain of the crown's gate: while he lives, Down beside the chain
        // seizes him instead of pulling it.
        {'K', {heavy(with(kFoes[9].big, {.orbs = 100, .boss = true, .face_left = true, .big = true, .rooted = true})),
               boss_bar(story::kCrownBar), lever({2})}},
        {'4', {script(story::kCrownGate)}},
        {'G', {door(2, 0, false)}},
        {'B', {deco(decor::kBrazier)}},
        {'t', {deco(decor::kDeadTree, 0)}},
        {'>', {deco(decor::kSignRight)}},
        {'Y', {deco(decor::kFlag)}},
        {'F', {deco(decor::kBanner)}},
        {'x', {deco(decor::kStatue)}},
    };
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

// The first level (resource 9217), the Drowned Gate: walking, jumping, catching ledges.
//
// A meadow by the flooded ruins. A low step and a water-filled pit teach the jump; a wall three
// stones high teaches catching its edge; a row of sunken pillars asks for jumps in a row (a fall
// only means wading back to the bank at their left); a wall five stones high needs the second
// jump. On the high ruins a single raider waits before the gate, with a waystone before it.
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

LevelSource drowned_gate() {
    using namespace tile;
    LevelSource l;
    l.id = 9217;
    l.name = "Drowned Gate";
    l.intro = story::intro(0);
    l.rows = {
        "............................................................................................................SSSS",
        "............................................................................................................SSSS",
        "............................................................................................................SSSS",
        ".....o....................................................................................,,,...............SSSS",
        "............................................,,,.............................................................SSSS",
        "....................,,......................................................................................SSSS",
        "......................................................................,,.......bbbbb|bbbbbbbbb|bbbbb........SSSS",
        "...............................................................................bbbBb|bbbbbbbbb|bbBbb........SSSS",
        "...............................................................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        "...............................................................................bbbbb|bbbnnbbbb|bbbbb........SSSS",
        "...............................................................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bbbb|b......................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|Bbbb|b......................................bbbbb|bbbbTbbbb|bbbbT.....T..SSSS",
        ".................................b|bbbb|b......................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bnnb|b......................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bbbb|b....................................C.b4bbb|babbbbkbb|bFbbbEEAEE.N.SSSS",
        ".................................b|bbbb|b................mm................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "...................mmmmm.....mmmmb|bbbb|b..............mmmmmmm.............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "..................mmmmmmmmmmmmmmmb|bbbb|b.............mmmmmmmmmII..mm......SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "................mmmmmmmmmmmmmmmmxb|bTbb|k...........mmmmmmmmmmmIImmmmmmm...SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "mmmmmmmmm......mmmmmmmmmmmmmmmmSSSSSSSSSSS.mmmmmmmmmmmIImmmIImmIImmmRm3hmu.SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmSSSSSSSSSSSSSmmmmmmmmmmIImmmIImmIImm########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "mmmmmmmmmmmmmmmmmUjjmmmmum2mummSSSSSSSSSSSSSSSmmmmIImmIImmmIImmIImm########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "mmmPmmtmmugm>m1jj###mmm########SSSSSSSSSSSSSSSmhmmIImmIImmmIImmIImm########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "####################mmm########SSSSSSSSSSSSSSS###mIImmIImmmIImmIImm########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "####################www########SSSSSSSSSSSSSSS###wIIwwIIwwwIIwwIIww########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "###############################SSSSSSSSSSSSSSS###WIIWWIIWWWIIWWIIWW########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "###############################SSSSSSSSSSSSSSS#############################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "###############################SSSSSSSSSSSSSSS#############################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "###############################SSSSSSSSSSSSSSS#############################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
    };
    l.legend = {
        {'.', {weighted({{kSky, 14}, {kSkyStars, 2}, {kSkyStars2, 2}})}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'o', {{kSkyMoon}}},
        {'m', {weighted({{kHillFill, 24}, {kHillLights, 1}}), {kHillTop}}},
        {'#', {weighted({{kEarth, 6}, {kEarth2, 3}, {kEarthRoots, 1}}), {kGrassTop}, {kGrassTopL}, {kGrassTopR}}},
        {'S', {weighted({{kStone, 8}, {kStoneSquare, 3}, {kStoneMoss, 1}, {kCracked, 1}}), {kFloorTop}}},
        {'I', {{kPillar}, {kFloorTop}}},
        {'b', {weighted({{kBrickBack, 8}, {kBrickBack2, 4}, {kBrickBackCracked, 2}, {kBrickBackMoss, 1}})}},
        {'|', {{kBackPillar}}},
        {'n', {{kWindow}}},
        {'w', {{kWaterTop}}},
        {'W', {{kWaterBack}}},
    };
    l.marks = {
        {'P', {spawn()}},
        {'j', {boss_bar(story::kGateHintJump)}},
        {'U', {boss_bar(story::kGateHintJump), deco(decor::kTuft)}},
        {'1', {script(story::kGateJump)}},
        {'2', {script(story::kGateLedge)}},
        {'3', {script(story::kGateDoubleJump)}},
        {'4', {script(story::kGateStrike)}},
        {'E', {script(story::kGateExit)}},
        {'A', {script(story::kGateExit), deco(decor::kExitArch, 0)}},
        {'C', {checkpoint()}},
        {'a', {light({.health = 6, .damage = 6, .orbs = 12, .patrols = true, .face_left = true})}},
        {'t', {deco(decor::kDeadTree, 0)}},
        {'u', {deco(decor::kTuft)}},
        {'h', {deco(decor::kBush)}},
        {'>', {deco(decor::kSignRight)}},
        {'x', {deco(decor::kBrokenPillar)}},
        {'T', {deco(decor::kTorch)}},
        {'k', {deco(decor::kBones)}},
        {'R', {deco(decor::kRock)}},
        {'F', {deco(decor::kFlag)}},
        {'N', {deco(decor::kAnchor)}},
        {'B', {deco(decor::kBanner)}},
        {'g', {deco(decor::kGrave)}},
    };
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

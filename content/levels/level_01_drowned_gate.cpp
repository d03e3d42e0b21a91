// The first level (resource 9217), the Drowned Gate: walking, jumping, catching ledges.
//
// A meadow by the flooded ruins. A low step and a water-filled pit two cells wide teach the jump:
// any jump from the last 20 pixels of the step clears the pit, and one from further back still
// catches the far bank's edge. A wall three stones high teaches catching its edge; a row of
// sunken pillars asks for jumps in a row (a fall only means wading back to the bank at their
// left); a wall five stones high is where the second jump is taught (its edge can also be
// caught). On the high ruins a raider keeps a ditch before the gate, with a waystone before it:
// the gate's chain lies in the ditch under his feet, and Down beside it seizes him while he
// lives, so the gate opens only once he is beaten. The ditch is three cells wide and one deep:
// from its edges the chain is out of reach and he is out of the blades' reach, so the fight
// happens in it. A stone gatehouse above the gate keeps anyone from climbing over.
#include "levels/difficulty.hpp"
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
        "......................................................................,,.......bbbbb|bbbbbbbbS|bbbbb........SSSS",
        "...............................................................................bbbBb|bbbbbbbbS|bbBbb........SSSS",
        "...............................................................................bbbbb|bbbbbbbbS|bbbbb........SSSS",
        "...............................................................................bbbbb|bbbnnbbbS|bbbbb........SSSS",
        "...............................................................................bbbbb|bbbbbbbbS|bbbbb........SSSS",
        ".................................b|bbbb|b......................................bbbbb|bbbbbbbbS|bbbbb........SSSS",
        ".................................b|Bbbb|b......................................bbbbb|bbbbTbbbS|bbbbT.....T..SSSS",
        ".................................b|bbbb|b......................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bnnb|b......................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bbbb|b....................................C.b4bbb|b5bbbbkbG|bFbbbEEAEE.N.SSSS",
        ".................................b|bbbb|b................mm................SSSSSSSSSSSSSbabSSSSSSSSSSSSSSSSSSSSS",
        "...................mmmmm.....mmmmb|bbbb|b..............mmmmmmm.............SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "..................mmmmmmmmmmmmmmmb|bbbb|b.............mmmmmmmmmII..mm......SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "................mmmmmmmmmmmmmmmmxb|bTbb|k...........mmmmmmmmmmmIImmmmmmm...SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "mmmmmmmmm......mmmmmmmmmmmmmmmmSSSSSSSSSSS.mmmmmmmmmmmIImmmIImmIImmmRm3hmu.SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmSSSSSSSSSSSSSmmmmmmmmmmIImmmIImmIImm########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "mmmmmmmmmmmmmmmmmUjjmmmmum2mummSSSSSSSSSSSSSSSmmmmIImmIImmmIImmIImm########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "mmmPmmtmmugm>m1jj###mm#########SSSSSSSSSSSSSSSmhmmIImmIImmmIImmIImm########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "####################mm#########SSSSSSSSSSSSSSS###mIImmIImmmIImmIImm########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "####################ww#########SSSSSSSSSSSSSSS###wIIwwIIwwwIIwwIIww########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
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
        // The raider keeps the ditch before the gate and stands on the gate's chain: while he
        // lives, Down beside the chain seizes him instead of pulling it.
        {'a', {all({light(with(kFoes[0].light, {.orbs = 12, .face_left = true})), lever({1})})}},
        {'5', {script(story::kGateChain)}},
        {'G', {door(1, 0, false)}},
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

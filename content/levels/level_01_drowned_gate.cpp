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
        "...............................................................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        "...............................................................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        "...............................................................................bbbbb|bbbnnbbbb|bbbbb........SSSS",
        "...............................................................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bbbb|b......................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bbbb|b......................................bbbbb|bbbbTbbbb|bbbbT.....T..SSSS",
        ".................................b|bbbb|b......................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bnnb|b......................................bbbbb|bbbbbbbbb|bbbbb........SSSS",
        ".................................b|bbbb|b....................................C.b4bbb|babbbbkbb|bFbbbEEAEE.N.SSSS",
        ".................................b|bbbb|b..................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        ".................................b|bbbb|b..................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        ".................................b|bbbb|b......................II..........SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "................................xb|bTbb|k......................II..........SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "...............................SSSSSSSSSSS............II...II..II...R.3..u.SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "...............................SSSSSSSSSSSSS..........II...II..II..########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "..........................2.u..SSSSSSSSSSSSSSS....II..II...II..II..########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "...P..t..u..>.1..###...########SSSSSSSSSSSSSSS.h..II..II...II..II..########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "####################...########SSSSSSSSSSSSSSS###.II..II...II..II..########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "####################www########SSSSSSSSSSSSSSS###wIIwwIIwwwIIwwIIww########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "###############################SSSSSSSSSSSSSSS###WIIWWIIWWWIIWWIIWW########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "###############################SSSSSSSSSSSSSSS#############################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "###############################SSSSSSSSSSSSSSS#############################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "###############################SSSSSSSSSSSSSSS#############################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
    };
    l.legend = {
        {'.', {{kSky, kSky, kSky, kSky, kSky, kSky, kSky, kSkyStars, kSkyStars2}}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'o', {{kSkyMoon}}},
        {'#', {{kEarth, kEarth, kEarth2, kEarthRoots}, {kGrassTop}, {kGrassTopL}, {kGrassTopR}}},
        {'S', {{kStone, kStone, kStoneSquare, kStone, kStoneMoss, kStone, kStoneSquare, kCracked}, {kFloorTop}}},
        {'I', {{kPillar}, {kFloorTop}}},
        {'b', {{kBrickBack, kBrickBack2, kBrickBackCracked, kBrickBackMoss}}},
        {'|', {{kBackPillar}}},
        {'n', {{kWindow}}},
        {'w', {{kWaterTop}}},
        {'W', {{kWaterBack}}},
    };
    l.marks = {
        {'P', {spawn()}},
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
    };
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

// The second level (resource 19456), Emberfall Road: climbing vines, one-way scaffolds,
// dropping through them.
//
// A vine-covered cliff is the first climb. Beyond it a valley where scaffold planks, three
// stones apart, zigzag up to a ridge: jump up through them. The ridge ends in an old mine shaft
// floored with planks every four stones; Down drops through each, into the tunnel that leads on.
// Three raiders, one on each level, and a waystone on the ridge and in the tunnel.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

// Builds the description of a level that climbs to a ridge and drops into a tunnel: the map as
// text, the tiles each letter draws, and what stands or happens at marked cells. A letter used in
// the rows needs its entry in the legend or in the marks, so the three tables are edited together.
// The way runs right from the spawn, up the cliff, up the scaffolds and down the shaft. Each call
// fills a fresh value, and the letters hold for this level alone: 'R' is cave rock here but a
// loose rock in the first level.
LevelSource emberfall_road() {
    using namespace tile;
    LevelSource l;
    l.id = 19456;
    l.name = "Emberfall Road";
    // Level numbers count from 0, so the second level passes 1, the same number that picks its row
    // of kFoes in the marks below. If the levels are reordered, both have to change together; the
    // id is a separate number and doesn't follow from it.
    l.intro = story::intro(1);
    // Counting from 0, the valley floor is row 40 and the ridge row 19. Planks at rows 37, 34, 31,
    // 28, 25, 22 and 19 split those 21 rows into seven climbs of 3, so moving one plank alone
    // widens a gap. Each starts 3 columns right of the one below and, overlapping it by 3 cells,
    // can be reached by jumping straight up. The shaft planks at rows 23, 27, 31, 35 and 39 are 4
    // apart, and the last drop, to the tunnel floor at row 44, is 5.
    l.rows = {
        "....................................................................................................",
        "....................................................................................................",
        "........................................................................................,,..........",
        "....................................................,,..............................................",
        "......,,............................................................................................",
        "....................................................................................................",
        "..............o.......................................................,,............................",
        "....................................................................................................",
        "..............................,,....................................................................",
        "....................................................................................................",
        ".................................................................................RRRRRRRRRRRRRRRRRRR",
        ".................................................................................RRRRRRRRRRRRRRRRRRR",
        ".................................................................................RRRRRRRRRRRRRRRRRRR",
        ".................................................................................RRRRRRRRRRRRRRRRRRR",
        ".................................................................................RRRRRRRRRRRRRRRRRRR",
        ".................................................................................RRRRRRRRRRRRRRRRRRR",
        ".................................................................................RRRRRRRRRRRRRRRRRRR",
        ".................................................................................RRRRRRRRRRRRRRRRRRR",
        "...........................................................C..u...a...33.........RRRRRRRRRRRRRRRRRRR",
        "......................................................[==]RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "..........................................................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "..........................................................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "...................................................[====].RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "..........................................................RRRRRRRRRRRRRRR{------}RRRRRRRRRRRRRRRRRRR",
        "..........................................................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "................................................[====]....RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "..........................................................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "..........................................................RRRRRRRRRRRRRRR{------}RRRRRRRRRRRRRRRRRRR",
        ".............................................[====].......RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "..........................................................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "..........................................................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "..........................................[====]..........RRRRRRRRRRRRRRR{------}RRRRRRRRRRRRRRRRRRR",
        "........................u...a..x..........................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "....................vRRRRRRRRRRRRR.mmm....................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "....................vRRRRRRRRRRRRRmmmmm[====].............RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "....................vRRRRRRRRRRRRRmmmmmmm.................RRRRRRRRRRRRRRR{------}RRRRRRRRRRRRRRRRRRR",
        "....................vRRRRRRRRRRRRRmmmmmmmm................RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "m.................mmvRRRRRRRRRRRRRmm[====]m...........m...RRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmm......mmmvRRRRRRRRRRRRRmmmmmmmmmm......mmmmmmmmRRRRRRRRRRRRRRRKKKKKKKKKKKKKlKKKKlKKKKRRRR",
        "mmmmmmmmmmmmmmmmmmmmvRRRRRRRRRRRRRm2mmummmmmBm.mmmtmmmmhmmRRRRRRRRRRRRRRR{------}KKKKKKKKKKKKKKKRRRR",
        "mmmmmmmmmmmmmmmmmmmmvRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKRRRR",
        "mmmmmmmmmmmmmmmmmmmmvRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKRRRR",
        "mmmmmmmmmmmmmmmmmmmmvRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKRRRR",
        "mmmmmmmmmmmmmmmmmmmmvRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRKKKKKKKKKKCKKKKaKKKEEAERRRR",
        "mmmPmmmtmmummBmm1jjjvRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "####################RRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "####################RRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "####################RRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "####################RRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "####################RRRRRRRRRRRRRR########################RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
    };
    // Planks have two sets of letters because a cell draws one letter and the background belongs
    // to the tile: [ = ] against the sky, { - } against the cave wall. A plank moved from the
    // valley to the shaft needs the other set. Weights count against their own sum: for '.' it is
    // 14 + 2 + 1 + 1 = 18, so plain sky has 14 shares in 18 and rain has one. The second list of
    // 'm', 'R' and '#' holds the tile for the top of the ground.
    l.legend = {
        {'.', {weighted({{kSky, 14}, {kSkyStars, 2}, {kSkyStars2, 1}, {kSkyRain, 1}})}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'o', {{kSkyMoon}}},
        {'m', {weighted({{kHillFill, 24}, {kHillLights, 1}}), {kHillTop}}},
        {'#', {weighted({{kEarth, 6}, {kEarth2, 3}, {kEarthRoots, 1}}), {kGrassTop}, {kGrassTopL}, {kGrassTopR}}},
        {'R', {weighted({{kCaveRock, 2}, {kCaveRock2, 1}}), {kCaveTop}}},
        {'v', {{kVine, kVine2}}},
        {'[', {{kPlankSkyL}}},
        {'=', {{kPlankSky}}},
        {']', {{kPlankSkyR}}},
        {'K', {weighted({{kCaveBack, 10}, {kCaveBack2, 6}, {kCaveBackCrystal, 1}})}},
        {'{', {{kPlankCaveL}}},
        {'-', {{kPlankCave}}},
        {'}', {{kPlankCaveR}}},
    };
    // Walking right from column 3, the player meets script 1 at column 16 and the hint on 17 to 19
    // before the vine at 20; script 3 takes two cells just short of the shaft at 73. A repeats the
    // script of E, so the arch leaves no gap in the four exit cells. `with` overwrites health and
    // damage, which is why the raider's spec leaves them out, and the named fields must keep the
    // order EnemySpec declares. With 8 health a raider falls to three blows of the blades, 2 + 2 +
    // 4.
    l.marks = {
        {'P', {spawn()}},
        {'j', {boss_bar(story::kRoadHintClimb)}},
        {'1', {script(story::kRoadClimb)}},
        {'2', {script(story::kRoadScaffold)}},
        {'3', {script(story::kRoadDrop)}},
        {'E', {script(story::kRoadExit)}},
        {'A', {script(story::kRoadExit), deco(decor::kExitArch, 0)}},
        {'C', {checkpoint()}},
        {'a', {light(with(kFoes[1].light, {.orbs = 12, .patrols = true, .face_left = true}))}},
        {'t', {deco(decor::kDeadTree, 0)}},
        {'u', {deco(decor::kTuft)}},
        {'h', {deco(decor::kBush)}},
        {'B', {deco(decor::kBrazier)}},
        {'x', {deco(decor::kSignRight)}},
        {'l', {deco(decor::kLantern)}},
    };
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

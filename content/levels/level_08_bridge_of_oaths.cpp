// The eighth level (resource 25600), the Bridge of Oaths: the blade's powers, handed over
// one by one by the scripts, each with foes to try it on and magic to spend.
//
// A long bridge over a river chasm. Its broken spans are jumps; below each gap a pier's vines
// climb back up. At the first waystone the Tempest Edge (weapon mode 1) is handed over with a
// magic orb and seers that leave more; at the second the Stormbind (mode 2) with a golem to bind;
// at the third the Spark Volley (mode 3) with a band of raiders and a deep well of magic; at the
// last the blade returns to plain steel and Enter cycles the powers against a brute.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

// Describes the bridge as a drawing, a tile legend and a table of marks, gathered into one record
// that the caller gets by value. The level is a straight walk to the right over four spans with
// three gaps between them. Each span has one waystone with a script just after it, and then the
// foes for the power that the script hands over. The teaching order therefore lives in the drawing
// alone: the marks table only says what a letter means, and changing the order of its entries
// moves nothing in the level.
LevelSource bridge_of_oaths() {
    using namespace tile;
    LevelSource l;
    // Follows the same count as the other levels, 25 x 1024 = 25600 for the eighth.
    l.id = 25600;
    l.name = "Bridge of Oaths";
    // Entry 7 is the eighth level's, counted from zero; the foes below are taken from kFoes[7] to
    // match.
    l.intro = story::intro(7);
    // The walking row is 21, counted from zero, and the deck D lies under it in row 22. A gap in
    // the deck is four cells wide, as in DvmmmD: one cell of vine and three of open hill. The vine
    // hangs on the near side and runs from row 22 down to row 27, just above the rock in row 28,
    // so whoever falls climbs back to the span they jumped from and has to try the jump again. In
    // each span C comes before the script digit, so the waystone is reached before the new power
    // is handed over.
    l.rows = {
        "............................................................................................................................................",
        "............................................................................................................................................",
        "................................................,,.................................................................................,,.......",
        "......,,........................................................................................,,..........................................",
        "............................................................o...............................................................................",
        "......................................................................,,....................................................................",
        ".........................,,...........................................................................................,,....................",
        "............................................................................................................................................",
        "............................................................................................................................................",
        "............................................................................................................................................",
        "............................................................................................................................................",
        "............................................................................................................................................",
        "............................................................................................................................................",
        "............................................................................................................................................",
        "..................................................................mmmmm......................................mmmmmm.........................",
        "......................mmmmmmmmmmmmmmmmm.........................mmmmmmmmm..................................mmmmmmmmm........................",
        ".....................mmmmmmmmmmmmmmmmmmmm......................mmmmmmmmmmmmmmmmmmm.......................mmmmmmmmmmmm.......................",
        "...................mmmmmmmmmmmmmmmmmmmmmmm...................mmmmmmmmmmmmmmmmmmmmmmm.............mmmmmmmmmmmmmmmmmmmmmm....................m",
        "mm...mmmm.........mmmmmmmmmmmmmmmmmmmmmmmmm.........mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm.........mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm.........mmm",
        "mmmmmmmmmmmmm...mmmmmmmmmmmmmmmmmmmmmmmmmmmmm....mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm......mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm.....mmmm",
        "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
        "mmmPmmtmm>mrrC11nrrrrrsrrrFrrrmmmrrrsrrrrarrrrC22nrrrrrrgrrrrrrrmmmrrrrarrFrrrrCr33NrrrrarrarrsrrrmmmrrrrrrCr44jjjjrrrGrrrFrrrrrrrmmEEAEmmtm",
        "###########DDDDDDDDDDDDDDDDDDvmmmDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDvmmmDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDvmmmDDDDDDDDDDDDDDDDDDDDDDDDDDDDD##########",
        "###########mmmmmmmIImmmmmmmmIvmmmmmmmmmmmmmmIImmmmmmmmmmmmmmmmIvmmmmmmmmmmmmmmmmIImmmmmmmmmmmmmmIvmmmmmmmmmmmmmmIImmmmmmmmmmIImmmm##########",
        "###########mmmmmmmIImmmmmmmmIvmmmmmmmmmmmmmmIImmmmmmmmmmmmmmmmIvmmmmmmmmmmmmmmmmIImmmmmmmmmmmmmmIvmmmmmmmmmmmmmmIImmmmmmmmmmIImmmm##########",
        "###########mmmmmmmIImmmmmmmmIvmmmmmmmmmmmmmmIImmmmmmmmmmmmmmmmIvmmmmmmmmmmmmmmmmIImmmmmmmmmmmmmmIvmmmmmmmmmmmmmmIImmmmmmmmmmIImmmm##########",
        "###########wwwwwwwIIwwwwwwwwIvwwwwwwwwwwwwwwIIwwwwwwwwwwwwwwwwIvwwwwwwwwwwwwwwwwIIwwwwwwwwwwwwwwIvwwwwwwwwwwwwwwIIwwwwwwwwwwIIwwww##########",
        "###########WWWWWWWIIWWWWWWWWIvWWWWWWWWWWWWWWIIWWWWWWWWWWWWWWWWIvWWWWWWWWWWWWWWWWIIWWWWWWWWWWWWWWIvWWWWWWWWWWWWWWIIWWWWWWWWWWIIWWWW##########",
        "###########RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR##########",
        "###########RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR##########",
    };
    // The water takes two letters because its surface and its body are separate tiles: w fills row
    // 26 alone and W the row beneath it. R has only a fill and a top here, as the river bed is
    // open above and needs no ceiling. The hill m is drawn behind and below the bridge too, so its
    // top tile matters just where the sky meets it, and its lights come up about once in 25 cells.
    // The rail r is the ground of the walking row, which is why the marks there stand among r
    // cells.
    l.legend = {
        {'.', {weighted({{kSky, 14}, {kSkyStars, 2}, {kSkyStars2, 2}})}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'o', {{kSkyMoon}}},
        {'m', {weighted({{kHillFill, 24}, {kHillLights, 1}}), {kHillTop}}},
        {'#', {weighted({{kEarth, 6}, {kEarth2, 3}, {kEarthRoots, 1}}), {kGrassTop}, {kGrassTopL}, {kGrassTopR}}},
        {'R', {{kCaveRock, kCaveRock2}, {kCaveTop}}},
        {'w', {{kWaterTop}}},
        {'W', {{kWaterBack}}},
        {'D', {{kBridgeDeck}}},
        {'r', {{kRailBack}}},
        {'I', {{kPillar}}},
        {'v', {{kVine, kVine2}}},
    };
    // Kind 2 is magic, so n gives 40 at each of the first two waystones and N 80 at the third,
    // twice as much for the power that needs the deeper well. None of the foes here is given
    // lives, a delay or a respawn point, unlike those in the mines. The brute G is a heavy foe
    // like the golem g, but takes its figures from the big entry and also sets big; the two belong
    // together. The j cells follow script 4 and come before G, so the hint about choosing a weapon
    // is met ahead of the fight.
    l.marks = {
        {'P', {spawn()}},
        {'j', {boss_bar(story::kBridgeHintWeapon)}},
        {'1', {script(story::kBridgeTempest)}},
        {'2', {script(story::kBridgeBind)}},
        {'3', {script(story::kBridgeVolley)}},
        {'4', {script(story::kBridgeChoose)}},
        {'E', {script(story::kBridgeExit)}},
        {'A', {script(story::kBridgeExit), deco(decor::kExitArch, 0)}},
        {'C', {checkpoint()}},
        {'n', {collectible(2, 40)}},
        {'N', {collectible(2, 80)}},
        {'s', {medium(with(kFoes[7].medium, {.orbs = 30, .patrols = true, .face_left = true}))}},
        {'a', {light(with(kFoes[7].light, {.orbs = 12, .patrols = true, .face_left = true}))}},
        {'g', {heavy(with(kFoes[7].heavy, {.orbs = 30, .face_left = true}))}},
        {'G', {heavy(with(kFoes[7].big, {.orbs = 60, .patrols = true, .face_left = true, .big = true}))}},
        {'t', {deco(decor::kDeadTree, 0)}},
        {'>', {deco(decor::kSignRight)}},
        {'F', {deco(decor::kFlag)}},
    };
    // A digit drawn twice, such as 11, puts the same script in two neighbouring cells, so the
    // table needs one entry for both.
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

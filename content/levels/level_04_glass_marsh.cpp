// The fourth level (resource 21504, drawn in the frost colours), the Glass Marsh: levers,
// pressure plates, gates and a trap floor.
//
// Sluice towers close the marsh path with gates. The first opens by the lever beside it, the
// second by a plate in the path. The third gate's lever stands on a glass mound climbed by its
// vines. The sluice chamber's floor is a trap: stepping on it shuts the gate behind you while
// raiders attack, and the lever at the far end opens both gates.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

// Lays out a straight walk to the right through five gates, together with the numbers that tie
// each gate to what moves it. A switch and its gate are joined by that number alone, not by their
// places in the map, so renumbering one means renumbering the other. Gates 1 to 3 each have a
// switch of their own, which the player reaches before the gate. Gates 4 and 5 enclose the sluice
// chamber and share the lever at its far end.
LevelSource glass_marsh() {
    using namespace tile;
    LevelSource l;
    l.id = 21504;
    l.name = "Glass Marsh";
    l.intro = story::intro(3);
    // Counting from 0, the ground is row 30 and the towers' metal ends at row 26, which leaves
    // openings three rows high. Each gate letter stands in row 29 under its own metal: column 20
    // under 19 to 21, 36 under 35 to 37, 62 under 61 to 63, and 67 and 91 under the chamber's
    // walls. A gate and its tower therefore move together. The mound fills columns 48 to 56 up to
    // row 22, so the way over it, by the vine at 47, leads past the lever at 52 before the third
    // gate.
    l.rows = {
        "..............................................................................................................",
        "..............................................................................................................",
        "..........................................................,,..................................................",
        "........,,..........................................................................................,,........",
        "......................o.......................................................................................",
        "................................................................................,,............................",
        ".................................,,...........................................................................",
        "..............................................................................................................",
        "..............................................................................................................",
        "..............................................................................................................",
        "..............................................................................................................",
        "..............................................................................................................",
        "..............................................................................................................",
        "..............................................................................................................",
        ".............................................................MMM...MMMMMMMMMMMMMMMMMMMMMMMMM..................",
        "...................MMM.......................................MMM...MMMMMMMMMMMMMMMMMMMMMMMMM..................",
        "...................MMM.............MMM.......................MMM...MbbbbbbbbbbbbbbbbbbbbbbbM..................",
        "...................MMM.............MMM.......................MMM...MbbbbbbbbbbbbbbbbbbbbbbbM..................",
        "...................MMM.............MMM.......................MMM...MbbbbbbbbbbbbbbbbbbbbbbbM..................",
        "...................MMM.............MMM.......................MMM...MbbbbnbbbbbnbbbbbnbbbbbbM..................",
        "...................MMM.............MMM.......................MMM...MbbbbbbTbbbbbbbbbbbTbbbbM..................",
        "...................MMM.............MMM..............J........MMM...MbbbbbbbbbbbbbbbbbbbbbbbM..................",
        "...................MMM.............MMM.........vGGGGGGGGG....MMM...MbbbbbbbbbbbbbbbbbbbbbbbM..................",
        "...................MMM.............MMM.........vGGGGGGGGG....MMM...Mbbbbb====bbbbbbbbbbbbbbM..................",
        "...................MMM.............MMM.........vGGGGGGGGG....MMM...MbbbbbbbbbbbbbbbbbbbbbbbM..................",
        "...................MMM.............MMM.........vGGGGGGGGG....MMM...MbbbbbbbbbbbbbbbbbbbbbbbM..................",
        "...................MMM.............MMM.........vGGGGGGGGG....MMM...MbbbbbbbbbbbbbbbbbbbbbbbM..................",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrvGGGGGGGGGrrrrrrrrrrbbbbbbbbQbbbbbbbbbbbbbbbbrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrvGGGGGGGGGrrrrrrrrrrbbbbbbbbbbbbbbbbbbbbbbbbbrrrrrrrrrrrrrrrrrr",
        "rrrPrrrurrr1rrrrrLrrDrrru2rrSrrrrrrrFrrrrarCr3rvGGGGGGGGGrrrrrHrrCrIbb4bbbbbbbbbabbbabbbVbbOrrrr5rrrrEEAErrerr",
        "##############################www#############################################################################",
        "##############################WWW#############################################################################",
        "##############################WWW#############################################################################",
        "##############################################################################################################",
        "##############################################################################################################",
        "##############################################################################################################",
    };
    // Some letters that are tiles in other levels are marks here: 'S' is a pressure plate, not
    // stone, and 'I' a gate, not a pillar, so rows pasted from the first level would set a plate
    // in each stone cell. 'r' lists the reeds twice and the sky once, which gives the reeds two of
    // its three entries without weights. '=' is a plank against brick and has no end pieces,
    // unlike the scaffolds of the second level.
    l.legend = {
        {'.', {weighted({{kSky, 14}, {kSkyStars, 2}, {kSkyStars2, 2}})}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'o', {{kSkyMoon}}},
        {'r', {{kReedsBack, kReedsBack, kSky}}},
        {'#', {weighted({{kEarth, 6}, {kEarth2, 3}, {kEarthRoots, 1}}), {kGrassTop}, {kGrassTopL}, {kGrassTopR}}},
        {'w', {{kWaterTop}}},
        {'W', {{kWaterBack}}},
        {'M', {{kMetal, kMetalRivets}}},
        {'G', {{kGlass}, {kGlassTop}}},
        {'v', {{kVine, kVine2}}},
        {'b', {weighted({{kBrickBack, 8}, {kBrickBack2, 4}, {kBrickBackMoss, 1}})}},
        {'n', {{kWindow}}},
        {'=', {{kPlankBrick}}},
    };
    l.marks = {
        {'P', {spawn()}},
        {'1', {script(story::kMarshLever)}},
        {'2', {script(story::kMarshPlate)}},
        {'3', {script(story::kMarshHighLever)}},
        {'4', {script(story::kMarshTrap)}},
        {'5', {script(story::kMarshAfter)}},
        {'E', {script(story::kMarshExit)}},
        {'A', {script(story::kMarshExit), deco(decor::kExitArch, 0)}},
        {'C', {checkpoint()}},
        {'L', {lever({1})}},
        {'D', {door(1, 0, false)}},
        {'S', {pressure_plate(2)}},
        {'F', {door(2, 0, false)}},
        {'J', {lever({3})}},
        {'H', {door(3, 0, false)}},
        {'I', {door(4, 0, true)}},
        {'Q', {rect_trigger(5, 4, 4, 1)}},
        {'V', {lever({4, 5})}},
        {'O', {door(5, 0, false)}},
        {'a', {light(with(kFoes[3].light, {.orbs = 12, .patrols = true, .face_left = true}))}},
        {'u', {deco(decor::kReeds)}},
        {'T', {deco(decor::kTorch)}},
        {'e', {deco(decor::kCrystals)}},
    };
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

// The fifth level (resource 22528), the Ironroot Mines: the three kinds of foe and their
// variants, foes that come back, and a respawn trigger.
//
// Raiders (the light class, in this level the ash raiders' art) guard the first tunnel and come
// back once after a while. The great gallery has seers (the middle class, here the ember seers'
// art) that leave magic, one on a scaffold, then a small golem and a big brute (the heavy class).
// A ladder leads up to the second tunnel; its threshold is a respawn trigger that gives every
// foe its lives back and calls the golems, if they still stand, into the colossus hall, where the
// rooted colossus (big and never falling) waits before the way out.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

// Builds the mines as plain data: a drawing in letters, a legend that turns the ground letters
// into tiles, and a table of marks that puts scripts, foes, triggers and props where their letters
// stand. The function fills a local record and returns it by value, so one call leaves nothing
// behind for the next. The way runs right along the first tunnel, down into the gallery, up the
// ladder and right again to the exit arch. Single letters tie the three parts together, while the
// respawn trigger is tied to its foes by point numbers and to the drawing by cell coordinates.
LevelSource ironroot_mines() {
    using namespace tile;
    LevelSource l;
    // The ids keep step with the level's place in the order, 1024 apart: the fifth level has 22 x
    // 1024 = 22528, the seventh 24 x 1024 = 24576.
    l.id = 22528;
    l.name = "Ironroot Mines";
    // The index counts from zero, so the fifth level takes 4. The marks use the same 4 in kFoes,
    // and the two have to move together if the level changes its place.
    l.intro = story::intro(4);
    // Together with the next flag this asks for the level's own foe art. The foes' figures are set
    // apart from it, through kFoes[4] in the marks.
    l.enemy_art_11 = true;
    l.enemy_art_12 = true;
    // Rows count from zero at the top, and the respawn cells in the marks rely on it: row 20 is
    // the one with W, 4, 5 and O. The first tunnel is walked in row 29 and the gallery in row 35,
    // six rows lower. The ladder H fills rows 21 to 35, so it ends right under the walking row of
    // the second tunnel. A row added above row 20 moves the whole drawing down but not those
    // coordinates, and a letter added inside a row moves what stands to its right out of line with
    // the rows around it.
    l.rows = {
        "........................................................................................................................",
        "........................................................................................................................",
        "........................................................................................................................",
        "......,,................................................................................................................",
        "........................................................................................................................",
        "..............................,,........................................................................................",
        ".........o..............................................................................................................",
        "........................................................................................................................",
        ".........................................................................................................KKKKKVKKKKKKK..",
        ".........................................................................................................KKKKKKKKKKKKK..",
        ".........................................................................................................KKKKKKKKKKKKK..",
        ".........................................................................................................KKKKKKKKKKKKK..",
        ".........................................................................................................KKKKKKKKKKKKK..",
        ".......................................................................................KKKKKKKK..........KKKKKKKKKKKKK..",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRKKKKKKKKKKKKKRR",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRKKKKKKKKKKKKKRR",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKRRRRRRRRRRKKKKKKKKKKKKKRR",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKlKKKKKKKKKKKKKKKKKKKKRR",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKlKKKKKfKKKKKlKKKKKKKKKKKKKlKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKRR",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKRR",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKWK4KKkKrKKK5KKKqKKOKKEAEKRR",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        ".............RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmm.....RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmKKKKKKKlKKKKKKKKKKKKKKKKKKKlKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmfKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmmmmmmmmmmmKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "mmmPmmmumm>mmKK1KKKKKKKKaKKMKKxKKKKKbKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKK{---}KKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKK{------}KKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKK2KKKKsKKKKKsKqKKKCK3jjMjjgKKKKKKKxKKKGKKKkKHRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
        "#############RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
    };
    // Each entry is a list of tile groups whose place has a meaning: the fill first, then the top,
    // the top's left and right ends, and the ceiling fifth. That is why R has two empty groups:
    // without them its ceiling tile would slide into the place of the left end. The numbers in
    // weighted are shares, so K with 10, 6 and 1 shows the crystal about once in 17 cells. A plank
    // is drawn from three letters, as in {---}, with an end piece on either side of the middle
    // ones.
    l.legend = {
        {'.', {weighted({{kSky, 14}, {kSkyStars, 2}, {kSkyStars2, 2}})}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'o', {{kSkyMoon}}},
        {'m', {weighted({{kHillFill, 24}, {kHillLights, 1}}), {kHillTop}}},
        {'#', {weighted({{kEarth, 6}, {kEarth2, 3}, {kEarthRoots, 1}}), {kGrassTop}, {kGrassTopL}, {kGrassTopR}}},
        {'R', {weighted({{kCaveRock, 2}, {kCaveRock2, 1}}), {kCaveTop}, {}, {}, {kCaveCeiling}}},
        {'K', {weighted({{kCaveBack, 10}, {kCaveBack2, 6}, {kCaveBackCrystal, 1}})}},
        {'{', {{kPlankCaveL}}},
        {'-', {{kPlankCave}}},
        {'}', {{kPlankCaveR}}},
        {'H', {{kLadder}}},
    };
    // Case matters, since these letters share the drawing with the legend: R is rock but r a
    // raider, K cave wall but k crates, o the moon but O the colossus. Points 0 and 1 belong to
    // the raiders a and b, 2 to the golem g and 3 to the brute G; W names 2 and 3, so just those
    // two get new cells, both in row 20. Renumbering a foe means changing W as well. The fields in
    // braces must stay in their declared order, orbs first and rooted last, or the code won't
    // compile. A runs the same script as E, so the arch leaves no hole in the exit strip.
    l.marks = {
        {'P', {spawn()}},
        {'j', {boss_bar(story::kMinesHintBlock)}},
        {'1', {script(story::kMinesRaiders)}},
        {'2', {script(story::kMinesSeers)}},
        {'3', {script(story::kMinesGolems)}},
        {'4', {script(story::kMinesReturn)}},
        {'5', {script(story::kMinesColossus)}},
        {'E', {script(story::kMinesExit)}},
        {'A', {script(story::kMinesExit), deco(decor::kExitArch, 0)}},
        {'C', {checkpoint()}},
        {'a', {light(with(kFoes[4].light, {.orbs = 12, .lives = 1, .delay = 8, .patrols = true, .face_left = true,
                      .respawn_point = 0}))}},
        {'b', {light(with(kFoes[4].light, {.orbs = 12, .lives = 1, .delay = 8, .face_left = true,
                      .respawn_point = 1}))}},
        {'s', {medium(with(kFoes[4].medium, {.orbs = 24, .face_left = true}))}},
        {'g', {heavy(with(kFoes[4].heavy, {.orbs = 30, .face_left = true, .respawn_point = 2}))}},
        {'G', {heavy(with(kFoes[4].big, {.orbs = 40, .patrols = true, .face_left = true, .respawn_point = 3,
                      .big = true}))}},
        {'r', {light(with(kFoes[4].light, {.orbs = 12, .lives = 2, .delay = 6, .patrols = true, .face_left = true})),
               deco(decor::kLantern)}},
        {'O', {heavy(with(kFoes[4].big, {.orbs = 60, .face_left = true, .big = true, .rooted = true}))}},
        {'W', {respawn_trigger({{2, {108, 20}}, {3, {112, 20}}})}},
        {'f', {deco(decor::kCobweb)}},
        {'u', {deco(decor::kTuft)}},
        {'>', {deco(decor::kSignRight)}},
        {'l', {deco(decor::kLantern)}},
        {'x', {deco(decor::kCart)}},
        {'k', {deco(decor::kCrates)}},
        {'V', {deco(decor::kChain)}},
        {'q', {deco(decor::kRubble)}},
        {'M', {deco(decor::kMushrooms)}},
    };
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

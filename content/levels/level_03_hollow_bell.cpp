// The third level (resource 20480), the Hollow Bell: crates to push, pull and climb.
//
// The wardens' bell tower, climbed floor by floor. The first room is sunk nine stones below the
// step out of it, one more than a second jump from its floor reaches: the crate pushed against
// the step, climbed, and a second jump from its top are the only way up. A crate pressed into the
// corner of a sunken room must be pulled out, walked around and pushed to the far wall; a tall
// crate with rungs is pushed against the shelf below the bell chamber and climbed. Two raiders
// keep the bell.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

// Describes a tower crossed from left to right over three rising floors, as a text map with one
// table for its tiles and one for its marked cells. Crates supply the height the player lacks, so
// the rows, the box marks and the walls the crates are pushed against depend on each other and
// change together. Each lesson's script stands before its crate, and the checkpoints come after
// the second and the third crate, so a solved room lies behind the player.
LevelSource hollow_bell() {
    using namespace tile;
    LevelSource l;
    l.id = 20480;
    l.name = "Hollow Bell";
    l.intro = story::intro(2);
    // Counting from 0, the first floor is row 40 and the step out of it row 31, which makes the
    // nine stones; with one row less the crate would not be needed. That crate starts at column 12
    // and the step at 21, with free floor on the left to push from. The next crate starts at
    // column 27, the first cell of the sunken room, so nobody can get behind it until it is pulled
    // out. The shelf at row 25 is 6 rows above the tall crate's floor, and its wall is at column
    // 55.
    l.rows = {
        "..........................................................................................",
        "......................................................................,,..................",
        "..........,,..............................................................................",
        "............................................................o.............................",
        "........................................,,................................................",
        "..........................................................................................",
        "..........................................................................................",
        "..........................................................................................",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZfbbbbbBbb|bbbbbbbbbbbbBbbbbbbbbbbbbbbb|bbbbbBbbbbbbbbbbb|bbbbbbbbbbbLbbbbbbbbbbbbbBbbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbbbbbb|bbbbbbbbbbbbbbbbbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbnbbbb|bbbbnbbbbbbbbbbbwwwwwwwwbbbb|bbbnbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbnbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwTwwwwwwwwwwwwbbbbbTbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbb|bwwwwwwwwwwwwwwwbbbbbbbbb|bbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbbbCkbwwwwwwawwwwwwwcbabbbbEEAEbbbZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbT|bbbbbbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbbbbbwwwwwwwwbbbb|bbbbbbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbbbbb2bbwwwwwwwwbbCb|3bbcbbYbbbbrbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbSSSSSSbwwwwwwwwbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbSSSSSSbwwwwwwwwbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbTbbbbbbb|bbbbbbbbbSSSSSSbwwwwwwwwbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbSSSSSSbwwwwwwwwbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbSSSSSSXwcwwwwkwbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbb|bbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZbbPbbb1jjjXbbbbrbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
    };
    // 'w' is the wooden back wall here but water in the first and fourth levels, so rows can't be
    // copied between them unchanged. It backs the sunken room and the bell chamber, while 'b'
    // backs the rest. Its weights, 14 and 1, give the lamp one share in 15. 'S' has a second list
    // with the floor's top tile; 'Z', used for the outer walls and the roof, has just one tile.
    l.legend = {
        {'.', {weighted({{kSky, 14}, {kSkyStars, 3}})}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'o', {{kSkyMoon}}},
        {'b', {weighted({{kBrickBack, 8}, {kBrickBack2, 4}, {kBrickBackCracked, 2}, {kBrickBackMoss, 1}})}},
        {'w', {weighted({{kWoodBack, 14}, {kWoodBackLamp, 1}})}},
        {'n', {{kWindow}}},
        {'|', {{kBackPillar}}},
        {'Z', {{kBrick2}}},
        {'S', {weighted({{kStone, 8}, {kStoneSquare, 3}, {kCracked, 1}}), {kFloorTop}}},
    };
    // X is the plain crate and appears in two rooms, so a change to its mark changes both; Y is
    // the tall one with rungs. The raiders at columns 67 and 76 face left, towards the checkpoint
    // at 58 where the player comes up. Their 20 damage makes an ordinary blow 40, under the 51
    // that throws her back, and a strong one 80, well over it. With 10 health they take four blows
    // of the blades, since the first three add up to 2 + 2 + 4 = 8.
    l.marks = {
        {'P', {spawn()}},
        {'j', {boss_bar(story::kBellHintPush)}},
        {'1', {script(story::kBellPush)}},
        {'2', {script(story::kBellPull)}},
        {'3', {script(story::kBellClimb)}},
        {'E', {script(story::kBellExit)}},
        {'A', {script(story::kBellExit), deco(decor::kExitArch, 0)}},
        {'C', {checkpoint()}},
        {'X', {box(0, false)}},
        {'Y', {box(2, true)}},
        {'a', {light(with(kFoes[2].light, {.orbs = 12, .patrols = true, .face_left = true}))}},
        {'L', {deco(decor::kBell, 0)}},
        {'T', {deco(decor::kTorch)}},
        {'r', {deco(decor::kCrates)}},
        {'k', {deco(decor::kBarrel)}},
        {'B', {deco(decor::kBanner)}},
        {'f', {deco(decor::kCobweb)}},
        {'c', {deco(decor::kCandles)}},
    };
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

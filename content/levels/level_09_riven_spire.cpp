// The ninth level (resource 26624, drawn in the frost colours), the Riven Spire: everything
// at once, on the way up the inside of a broken spire.
//
// A crate pushed under the first landing; a lever for the gate before the ladder; the floor of
// the seers and a golem, whose plate opens the gate to the scaffold stair, and a respawn trigger
// that sends a raider on ahead; a trap floor that opens the way on; the vines of the glass wall
// up to the brute who keeps the top. Waystones on every floor, orbs on the way.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

// Sets up the spire as one tall drawing with a tile legend and a table of marks, and hands it back
// as a single record. The climb changes direction from storey to storey: right along the ground,
// left across the second floor, up the planks, then right again to the vines and the top. Three
// doors bar the way, each with its own number, which a lever or a plate repeats to open it. The
// respawn trigger reaches across storeys by a cell coordinate, so the drawing's rows and the marks
// can't be changed apart from each other.
LevelSource riven_spire() {
    using namespace tile;
    LevelSource l;
    // The ninth level's number is 26 x 1024 = 26624, one step of 1024 after the eighth.
    l.id = 26624;
    l.name = "Riven Spire";
    // Zero-based again: 8 is the ninth level, and the foes use kFoes[8].
    l.intro = story::intro(8);
    // Counted from zero, the walking rows from the ground up are 63, 58, 44, 29 and 13. The
    // landing is five rows above the ground floor, hence the crate X on the way to it. The ladder
    // H fills rows 45 to 58 and the vines v rows 14 to 29, each reaching the floor above. On the
    // left the planks lie in rows 42, 39, 36 and 33, so with floors at 45 and 30 each step is
    // three rows, and they start by turns at columns 3 and 9. Moving one plank changes two of
    // these steps.
    l.rows = {
        "......................................................................",
        "......................................................................",
        ".......................................................,,.............",
        "........,,............................................................",
        "............................................o.........................",
        "......................................................................",
        "..............................,,......................................",
        "......................................................................",
        "......................................................................",
        "......................................................................",
        "......................................................................",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbCbbbKb||3bEAEbtbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbTbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbTbnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbQbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbbbCbabqbbbbbbbabbbObbbbbsbbbbbrbbbbzbbvGGGGGGGGGGGGGGGGGZZ",
        "ZZbbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZb[=======]bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbb[======]bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZb[=====]bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbTbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbb[========]bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbbFbbbbbbqbbbbbbgbbbbpbbbb2bbbbsbbbbbbbW|bbCbbbbbZZ",
        "ZZbbbbbbbbbbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSbbHZZ",
        "ZZbbbbbbbbnbbbbbbbbbSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbBbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbTbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb||bbbbbbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbLbb||CbbbDbbHZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbTbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnbbbbbbbbbbbSSSSSSSSSSSSSSSSZZ",
        "ZZbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbSSSSSSSSSSSSSSSSZZ",
        "ZZbbPbbbCb1bbbbbbbbbrbbbbbbbbbabbbbbbbbbXbbbbbkbbbbbSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
        "ZZSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSZZ",
    };
    // S repeats the pattern of fill, top, two empty places and ceiling, because its slabs are
    // walked on from above and seen from below. The glass G has only a fill and a top, since the
    // player climbs beside it and then stands on it. The shares of b add up to 16, so cracked and
    // dark bricks each take one cell in eight, while the lightning in the sky has one share in 49.
    // G means glass in this level and a brute in the mines and on the bridge; the brute here is K.
    l.legend = {
        {'.', {weighted({{kSky, 40}, {kSkyStars, 8}, {kSkyBolt, 1}})}},
        {',', {{kSkyCloud, kSkyCloud2}}},
        {'o', {{kSkyMoon}}},
        {'b', {weighted({{kBrickBack, 8}, {kBrickBack2, 4}, {kBrickBackCracked, 2}, {kBrickBackDark, 2}})}},
        {'n', {{kWindow}}},
        {'|', {{kChainBack}}},
        {'Z', {{kBrick2, kBrick}}},
        {'S', {weighted({{kStone, 8}, {kStoneSquare, 3}, {kCracked, 1}}), {kFloorTop}, {}, {}, {kCeiling}}},
        {'G', {{kGlass}, {kGlassTop}}},
        {'v', {{kVine, kVine2}}},
        {'H', {{kLadder}}},
        {'[', {{kPlankBrickL}}},
        {'=', {{kPlankBrick}}},
        {']', {{kPlankBrickR}}},
    };
    // Door numbers pair things up: lever L and gate D share 1, plate p and gate F share 2, and O
    // has 3. A new door needs a number of its own, or it would answer to a switch meant for
    // another. W stands in row 44 and pairs point 0 with cell {40, 29}, a place one storey higher,
    // where the raider waits ahead of the player; the a foes carry that same point 0. Because W
    // comes right after the ladder's waystone, it is crossed before the plate and the gate F.
    // Pickups of kind 0 are orbs and of kind 2 magic, so r is worth 25 orbs and q 30 magic.
    l.marks = {
        {'P', {spawn()}},
        {'1', {script(story::kSpireEnter)}},
        {'2', {script(story::kSpireHalf)}},
        {'3', {script(story::kSpireExit)}},
        {'E', {script(story::kSpireExit)}},
        {'A', {script(story::kSpireExit), deco(decor::kExitArch, 0)}},
        {'C', {checkpoint()}},
        {'X', {box(0, false)}},
        {'L', {lever({1})}},
        {'D', {door(1, 0, false)}},
        {'p', {pressure_plate(2)}},
        {'F', {door(2, 0, false)}},
        {'Q', {rect_trigger(6, 4, 3, 1)}},
        {'O', {door(3, 0, false)}},
        {'W', {respawn_trigger({{0, {40, 29}}})}},
        {'z', {camera_zone(true, true)}},
        {'r', {collectible(0, 25)}},
        {'q', {collectible(2, 30)}},
        {'a', {light(with(kFoes[8].light, {.orbs = 12, .lives = 1, .delay = 10, .patrols = true, .face_left = true,
                      .respawn_point = 0}))}},
        {'s', {medium(with(kFoes[8].medium, {.orbs = 30, .face_left = true}))}},
        {'g', {heavy(with(kFoes[8].heavy, {.orbs = 30, .patrols = true, .face_left = true}))}},
        {'K', {heavy(with(kFoes[8].big, {.orbs = 60, .face_left = true, .big = true}))}},
        {'k', {deco(decor::kCrates)}},
        {'t', {deco(decor::kLightningRod)}},
        {'T', {deco(decor::kTorch)}},
        {'B', {deco(decor::kBanner)}},
    };
    // The marks 3, E and A share the exit script, and 3 stands a little before the arch, past the
    // brute K, so the script is met there first. A change to the exit has to cover the three
    // entries.
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels

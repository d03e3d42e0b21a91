// The seventh level (resource 24576, drawn in the ash colours), the Ashen Library:
// collectibles and the two relics that raise health and magic for good.
//
// The reading hall has orb caches among the stacks, health and magic orbs on the gallery and in
// the attic, and two relics: the Heart of the Warden on a high shelf in the attic, reached by
// pushing a book cart (a crate) to it, and the Spark of the Storm in the sealed reading room,
// whose gate opens by the lever at the far end of the attic. Seers and raiders keep the stacks.
#include "levels/difficulty.hpp"
#include "levels/levels.hpp"

namespace stormrend_oathfall_pc::demo::levels {

// Lays out the library as a drawing with a legend for its tiles and a table of marks for what
// stands in it, and returns the three in one record. The way through it is a loop: from the hall
// up the ladder to the gallery, up the vines to the attic, and back down to the gate once the
// lever has been used. The lever and the gate know each other only by a shared number, while the
// crate and the high shelf work together purely by where they are drawn.
LevelSource ashen_library() {
    using namespace tile;
    LevelSource l;
    l.id = 24576;
    l.name = "Ashen Library";
    // Counted from zero like the foe table, so the seventh level reads entry 6 in both.
    l.intro = story::intro(6);
    // This is a key of the legend, the one for the shelf backs, and the marks have no legend entry
    // of their own. The letter has to stay in the legend, and it can't be used for a mark here,
    // though other levels use s for their seers.
    l.marker_ground = 's';
    // The walking rows, counted from zero, are 37 in the hall, 25 on the gallery and 13 in the
    // attic. The relic R lies in row 8 on top of a K block that fills rows 9 to 13, five rows
    // high, which is why the crate X stands on the same attic floor to be pushed against it. The K
    // wall of the reading room ends at row 34, leaving rows 35 to 37 open, and the gate D stands
    // in that gap in the wall's own column. Moving the wall without D would open a way round the
    // gate.
    l.rows = {
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
        "ZZwwwwwwwwwwLwwwwwwwwwwwwwwwwwwwwssswwwwwwwwLwwwwwwwwwwwwwwwwwwwwwwwwwwsssLssswwwssssssssswwwsssssZZ",
        "ZZwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssssssswwwssssssssswwwsssssZZ",
        "ZZwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssssssswwwssssssssswwwsssssZZ",
        "ZZwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwRsswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssssssswwwssssssssswwwsssssZZ",
        "ZZwwwwwwwwwwwwwwwwwwwwwwwwwwwwKKKKKKwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssssssswwwssssssssswwwsssssZZ",
        "ZZwwwwwwwwwwwwwwwwwwwwwwwwwwwwKKKKKKwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssssssswwwssssssssswwwsssssZZ",
        "ZZwwwwwwwwwwwwwwwwwwwwwwwwwwwwKKKKKKwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssssssswwwssssssssswwwsssssZZ",
        "ZZwwwwwwwwwwwwwwwwwwwwwwwwwwwwKKKKKKwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwssssssswwwssssssssswwwsssssZZ",
        "ZZwwwwwwwwwwwwwwwwwwwwwwwwwwwwKKKKKKww3wwwwwXwwwnwwwwwwgwwkwwwwwCwwwVwwssssssswwwssssssssswwwsssssZZ",
        "ZZssssssssssssssssssssssssssssBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBssvBBBBBBBBsssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssLsssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssssssCssssshssssbssssssasssss2sssssnsssslssssvsssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssHBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBssssssssssssssssssssssssssssssssssssZZ",
        "ZZssssssssssssssssHsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssKKKKKKKKKKKKKKKKKKZZ",
        "ZZssssssssssssssssHsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssKsssssssssssssssssZZ",
        "ZZssssssssssssssssHsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssKsssssssssssssssssZZ",
        "ZZssssssssssssssssHsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssKsssssssssssssssssZZ",
        "ZZssssssssssssssssHsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssKsssssssssssssssssZZ",
        "ZZssssssssssssssssHsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssKsssssssssssssssssZZ",
        "ZZssssssssssssssssHsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssKsssssssssssssssssZZ",
        "ZZssssssssssssssssHsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssKsssssssssssssssssZZ",
        "ZZssssLsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssLsssssssssssZZ",
        "ZZssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssZZ",
        "ZZssPsss1sssossCsssskssssscsssssssksssssssssmsssssssbsssbsssdsssskssssmsssssksssDsss4sssMsssEAEEssZZ",
        "ZZFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFZZ",
        "ZZFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFZZ",
        "ZZFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFZZ",
        "ZZFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFZZ",
        "ZZFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFZZ",
        "ZZFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFZZ",
    };
    // Where tiles share one group without weights, repeating a name raises its share: Z lists
    // kBrick2 twice and kBrick once, so two of its three places are the second brick. The s cells
    // carry a lamp in one share of 14, the w cells in one of 15. F has a second group for its top,
    // so one letter draws both the floor's surface and the stone below it, while B is a single row
    // and needs just the beam.
    l.legend = {
        {'s', {weighted({{kShelfBack, 12}, {kWoodBack, 1}, {kWoodBackLamp, 1}})}},
        {'w', {weighted({{kWoodBack, 14}, {kWoodBackLamp, 1}})}},
        {'Z', {{kBrick2, kBrick2, kBrick}}},
        {'F', {{kStone, kStoneSquare}, {kFloorTop}}},
        {'B', {{kBeam}}},
        {'H', {{kLadder}}},
        {'v', {{kVine, kVine2}}},
        {'K', {{kShelfBlock}}},
    };
    // The first number of a collectible is its kind and the second its amount or, for kind 3,
    // which relic it is: 0 is a cache of orbs, 1 health, 2 magic. So h gives 12 health, n 12
    // magic, and c 30 orbs against the 20 of a plain o. R is relic 1 on the attic shelf and M
    // relic 0 on the lectern behind the gate; two marks with the same relic number would offer the
    // same one twice. The lever V lists 1 and the gate D has number 1, and that match is what
    // opens it.
    l.marks = {
        {'P', {spawn()}},
        {'1', {script(story::kLibraryOrbs)}},
        {'2', {script(story::kLibraryHeart)}},
        {'3', {script(story::kLibraryHeart)}},
        {'4', {script(story::kLibrarySpark)}},
        {'E', {script(story::kLibraryExit)}},
        {'A', {script(story::kLibraryExit), deco(decor::kExitArch, 0)}},
        {'C', {checkpoint()}},
        {'o', {collectible(0, 20)}},
        {'c', {collectible(0, 30), deco(decor::kBooks)}},
        {'h', {collectible(1, 12)}},
        {'n', {collectible(2, 12)}},
        {'R', {collectible(3, 1)}},
        {'M', {collectible(3, 0), deco(decor::kLectern)}},
        {'D', {door(1, 0, false)}},
        {'V', {lever({1})}},
        {'X', {box(0, false)}},
        {'a', {light(with(kFoes[6].light, {.orbs = 12, .patrols = true, .face_left = true}))}},
        {'m', {medium(with(kFoes[6].medium, {.orbs = 24, .patrols = true, .face_left = true}))}},
        {'g', {heavy(with(kFoes[6].heavy, {.orbs = 30, .face_left = true}))}},
        {'L', {deco(decor::kLantern)}},
        {'k', {deco(decor::kCandles)}},
        {'b', {deco(decor::kBooks)}},
        {'d', {deco(decor::kLectern)}},
        {'l', {deco(decor::kLantern)}},
    };
    // The marks 2 and 3 both lead to the script about the Heart, one on the gallery and one in the
    // attic beside the shelf, so the two cells have to be kept in mind together when that script
    // changes.
    return l;
}

}  // namespace stormrend_oathfall_pc::demo::levels
